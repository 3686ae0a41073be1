import QtQuick
import QtQuick.Controls
import Nimbra.Design
import Nimbra.Models

// The session's photos, one row each, on a glass card. Rows are made only as they scroll into
// view, so a list of thousands stays light.
Item {
    id: card
    objectName: "itemsCard"

    Glass {
        anchors.fill: parent
        radius: 22
    }

    ListView {
        id: list
        objectName: "itemList"
        anchors.fill: parent
        clip: true
        topMargin: 8
        bottomMargin: 8
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        cacheBuffer: 400
        model: AppModel.items
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded; visible: false }

        // Reached with Tab; the arrows move between rows, Return opens a converted photo's
        // comparison and the menu key (or Shift+F10) the row's menu.
        activeFocusOnTab: true
        keyNavigationEnabled: true
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Fotografias")

        function openCurrent() {
            if (currentItem && currentItem.isDone)
                WindowState.openCompare(currentItem.id)
        }
        function openCurrentMenu() {
            if (!currentItem)
                return
            positionViewAtIndex(currentIndex, ListView.Contain)
            rowMenu.openFor(currentItem.id, currentItem.isDone,
                            currentItem.mapToItem(card, 64, currentItem.height / 2))
        }
        Keys.onReturnPressed: openCurrent()
        Keys.onEnterPressed: openCurrent()
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Menu
                    || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                openCurrentMenu()
                event.accepted = true
            }
        }

        delegate: ItemRow {
            width: list.width
            isLast: index === list.count - 1
            onMenuRequested: (at) => rowMenu.openFor(id, isDone, mapToItem(card, at))
        }

        add: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250 }
        }
        // "Limpar lista" and every other removal fade the rows out while the rest close up.
        remove: Transition {
            NumberAnimation { property: "opacity"; to: 0; duration: 200 }
        }
        displaced: Transition {
            Spring { property: "y"; response: 0.5; dampingFraction: 1.0; epsilon: 0.25 }
        }
    }

    RowMenu {
        id: rowMenu
    }
}
