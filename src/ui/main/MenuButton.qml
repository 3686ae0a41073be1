import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Nimbra.Design

// A large glass button across the bar that opens its menu: a symbol and a one-line label on
// the left, the up-and-down chevron on the right.
T.AbstractButton {
    id: button

    property string symbol
    property string tooltip
    property PopupMenu menu

    implicitHeight: 40
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.name: text
    Accessible.role: Accessible.ButtonMenu
    Accessible.description: tooltip

    onClicked: if (menu) menu.popup(button, 0, button.height + 4)

    // Below the button where the menu fits, above it otherwise (the bar sits at the window's
    // bottom). Its height is known once it is open; it fades in, so the move is not seen.
    Connections {
        target: button.menu
        function onOpened() {
            const bottom = button.mapToItem(null, 0, button.height).y
            if (bottom + 4 + button.menu.height > button.Window.height - 8)
                button.menu.y = -button.menu.height - 4
        }
    }

    contentItem: RowLayout {
        spacing: 4
        Symbol {
            Layout.leftMargin: 14
            name: button.symbol
            size: 15
        }
        Text {
            Layout.leftMargin: 4
            Layout.fillWidth: true
            text: button.text
            elide: Text.ElideRight
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Medium
        }
        Symbol {
            Layout.rightMargin: 14
            name: "chevron.up.chevron.down"
            size: 10
            weight: Font.DemiBold
            color: Qt.rgba(1, 1, 1, 0.6)
        }
    }

    background: Glass {
        radius: height / 2
        interactive: true
        hovered: button.hovered
        pressed: button.down
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: height / 2
            color: "transparent"
            border.width: 2
            border.color: Theme.accent
            visible: button.visualFocus
        }
    }

    ToolTip.visible: tooltip !== "" && hovered && !(menu && menu.visible)
    ToolTip.text: tooltip
    ToolTip.delay: Theme.tooltipDelay
}
