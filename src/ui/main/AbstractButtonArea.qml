import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Nimbra.Design

// A plain button that covers its whole rectangle and draws nothing of its own.
T.AbstractButton {
    id: area
    property string tooltip
    property string accessibleName
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.name: accessibleName
    Accessible.description: tooltip
    ToolTip.visible: tooltip !== "" && hovered
    ToolTip.text: tooltip
    ToolTip.delay: Theme.tooltipDelay
    background: Rectangle {
        radius: 8
        color: "transparent"
        border.width: area.visualFocus ? 2 : 0
        border.color: Theme.accent
    }
}
