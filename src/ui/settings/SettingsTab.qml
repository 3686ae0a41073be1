import QtQuick
import QtQuick.Templates as T
import Nimbra.Design

// One tab of the settings: its symbol above its label, on a soft plate while selected.
T.AbstractButton {
    id: tab

    property string symbol
    property bool selected: false

    implicitWidth: Math.max(76, label.implicitWidth + 20)
    implicitHeight: 54
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.selected: selected

    background: Rectangle {
        radius: 8
        color: tab.selected ? Qt.rgba(1, 1, 1, 0.11) : Qt.rgba(1, 1, 1, tab.hovered ? 0.05 : 0)
        border.width: tab.visualFocus ? 2 : 0
        border.color: Theme.accent
    }

    contentItem: Column {
        topPadding: 7
        spacing: 4
        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: tab.symbol
            size: 22
            color: tab.selected ? Theme.accent : Qt.rgba(1, 1, 1, 0.75)
        }
        Text {
            id: label
            anchors.horizontalCenter: parent.horizontalCenter
            text: tab.text
            color: tab.selected ? Theme.text : Qt.rgba(1, 1, 1, 0.75)
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.Medium
        }
    }
}
