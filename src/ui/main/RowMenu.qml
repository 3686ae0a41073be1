import QtQuick
import Nimbra.Design
import Nimbra.Models

// The context menu of the photo list: one for all its rows, opened for the row clicked and where
// it was clicked (a point of the menu's parent), so that a row stays quick to make.
PopupMenu {
    id: menu
    objectName: "rowMenu"

    property string itemId
    property bool isDone: false

    function openFor(id, done, at) {
        itemId = id
        isDone = done
        popup(at.x, at.y)
    }

    PopupMenuItem {
        visible: menu.isDone
        text: qsTr("Comparar antes e depois")
        onTriggered: WindowState.openCompare(menu.itemId)
    }
    PopupMenuItem {
        visible: menu.isDone
        text: qsTr("Mostrar no gestor de ficheiros")
        onTriggered: AppModel.revealOutput(menu.itemId)
    }
    PopupMenuItem {
        text: qsTr("Mostrar original")
        onTriggered: AppModel.revealOriginal(menu.itemId)
    }
}
