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

        delegate: ItemRow {
            width: list.width
            isLast: index === list.count - 1
            onMenuRequested: (at) => rowMenu.openFor(id, isDone, mapToItem(card, at))
        }

        add: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250 }
        }
        displaced: Transition {
            Spring { property: "y"; response: 0.5; dampingFraction: 1.0; epsilon: 0.25 }
        }
    }

    RowMenu {
        id: rowMenu
    }
}
