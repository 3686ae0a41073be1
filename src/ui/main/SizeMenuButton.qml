import QtQuick
import Nimbra.Design
import Nimbra.Models
import Nimbra.Main

// The size limit for the long side of the next conversions.
MenuButton {
    id: sizeButton
    objectName: "sizeMenuButton"
    symbol: "arrow.down.right.and.arrow.up.left"
    text: MainPanel.sizeLabel
    tooltip: qsTr("Reduz as fotografias maiores do que este tamanho (lado maior)")

    menu: PopupMenu {
        id: sizeMenu
        objectName: "sizeMenu"
        PopupMenuLabel { text: qsTr("Tamanho máximo") }
        Instantiator {
            model: MainPanel.sizes
            delegate: PopupMenuItem {
                required property var modelData
                objectName: "sizeEntry_" + modelData.value
                text: modelData.title
                marked: AppModel.preferences.maxSize === modelData.value
                onTriggered: AppModel.preferences.maxSize = modelData.value
            }
            onObjectAdded: (index, entry) => sizeMenu.insertItem(index + 1, entry)
            onObjectRemoved: (index, entry) => sizeMenu.removeItem(entry)
        }
    }
}
