import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Nimbra.Design

// A button drawn as an underlined link, with an optional tooltip.
T.AbstractButton {
    id: link

    property string tooltip
    property int fontWeight: Font.DemiBold
    property color color: Theme.text

    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    Accessible.name: text
    Accessible.description: tooltip

    contentItem: Text {
        id: label
        text: link.text
        color: link.color
        opacity: link.down ? 0.6 : (link.hovered ? 0.85 : 1)
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: link.fontWeight
        font.underline: true
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    Rectangle {
        // Keyboard focus ring.
        anchors.fill: parent
        anchors.margins: -3
        radius: 4
        color: "transparent"
        border.width: 2
        border.color: Theme.accent
        visible: link.visualFocus
    }

    ToolTip.visible: tooltip !== "" && hovered
    ToolTip.text: tooltip
    ToolTip.delay: Theme.tooltipDelay
}
