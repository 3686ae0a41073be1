import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T

// A button on glass: a symbol and, unless `iconOnly`, its label. Its label is always its
// accessible name, also when only the symbol shows.
T.Button {
    id: control

    property string symbol
    property real symbolSize: 14
    property bool iconOnly: false
    property bool prominent: false
    property color tint: "transparent"
    property real tintOpacity: 0
    property string tooltip
    property real fontSize: 13
    property int fontWeight: Font.DemiBold
    // A capsule unless a radius is given.
    property real radius: height / 2

    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    implicitWidth: iconOnly ? implicitHeight : implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(32, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: iconOnly ? 0 : 16
    rightPadding: iconOnly ? 0 : 16
    topPadding: 7
    bottomPadding: 7
    opacity: enabled ? 1 : 0.45

    Accessible.name: text
    Accessible.description: tooltip

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 7
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.symbol !== ""
                name: control.symbol
                size: control.symbolSize
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: !control.iconOnly && control.text !== ""
                text: control.text
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: control.fontSize
                font.weight: control.fontWeight
            }
        }
    }

    background: Glass {
        radius: control.radius
        interactive: true
        hovered: control.hovered
        pressed: control.down
        prominent: control.prominent
        tint: control.tint
        tintOpacity: control.tintOpacity
    }

    Rectangle {
        // Keyboard focus ring.
        anchors.fill: parent
        anchors.margins: -3
        radius: control.radius + 3
        color: "transparent"
        border.width: 2
        border.color: Theme.accent
        visible: control.visualFocus
    }

    ToolTip.visible: tooltip !== "" && hovered
    ToolTip.text: tooltip
    ToolTip.delay: Theme.tooltipDelay
}
