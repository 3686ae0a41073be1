import QtQuick
import Nimbra.Design
import Nimbra.Models

// The context menu of the photo list: one for all its rows, opened for the row under the
// pointer, so that a row stays quick to make.
PopupMenu {
    id: menu
    objectName: "rowMenu"

    property string itemId
    property bool isDone: false

    function openFor(id, done) {
        itemId = id
        isDone = done
        popup()
    }

    PopupMenuItem {
        visible: menu.isDone
        text: qsTr("Comparar antes e depois")
        onTriggered: AppModel.openCompare(menu.itemId)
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
