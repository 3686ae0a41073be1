import QtQuick
import QtQuick.Templates as T
import Nimbra.Design

// One option of a radio group. It shows `selected` as the model has it and never selects
// itself: clicking only reports the choice.
T.AbstractButton {
    id: option

    property bool selected: false

    implicitWidth: dot.width + 8 + label.implicitWidth
    implicitHeight: Math.max(22, label.implicitHeight + 4)
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected

    contentItem: Item {
        Rectangle {
            id: dot
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            radius: 8
            color: option.selected ? Theme.accent : Qt.rgba(1, 1, 1, option.hovered ? 0.14 : 0.08)
            border.width: option.selected ? 0 : 1
            border.color: Qt.rgba(1, 1, 1, 0.3)
            Rectangle {
                anchors.centerIn: parent
                visible: option.selected
                width: 6
                height: 6
                radius: 3
                color: "white"
            }
            Rectangle {
                anchors.fill: parent
                anchors.margins: -3
                radius: width / 2
                color: "transparent"
                border.width: 2
                border.color: Theme.accent
                visible: option.visualFocus
            }
        }
        Text {
            id: label
            anchors.left: dot.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: option.text
            elide: Text.ElideMiddle
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
    }
}
