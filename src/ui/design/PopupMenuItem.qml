import QtQuick
import QtQuick.Templates as T

// One entry of a PopupMenu: a check mark column, the text, and the shortcut when it has one.
T.MenuItem {
    id: item

    property string shortcut
    // A check mark that follows a model value; choosing the entry never flips it by itself.
    property bool marked: false

    implicitWidth: visible ? leftPadding + row.implicitWidth + rightPadding : 0
    implicitHeight: visible ? 28 : 0
    height: visible ? implicitHeight : 0
    leftPadding: 8
    rightPadding: 12
    opacity: enabled ? 1 : 0.4

    Accessible.name: text
    Accessible.checkable: marked
    Accessible.checked: marked

    contentItem: Item {
        implicitWidth: row.implicitWidth
        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Item {
                width: 16
                height: 16
                anchors.verticalCenter: parent.verticalCenter
                Symbol {
                    anchors.centerIn: parent
                    visible: item.marked
                    name: "checkmark"
                    size: 13
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: item.text
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }
        Text {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: item.shortcut !== ""
            text: item.shortcut
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }

    background: Rectangle {
        radius: 7
        color: item.highlighted && item.enabled ? Theme.highlight : "transparent"
    }
}
