import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Nimbra.Design
import Nimbra.Models
import Nimbra.Main

// The four compression modes side by side on a glass capsule; a highlight moves to the chosen
// one with a spring.
Item {
    id: picker
    objectName: "modePicker"

    readonly property var modes: MainPanel.modes
    readonly property int selected: {
        for (let i = 0; i < modes.length; ++i) {
            if (modes[i].value === AppModel.preferences.mode)
                return i
        }
        return 0
    }
    readonly property real segmentWidth: (width - 8 - 2 * (modes.length - 1)) / modes.length

    implicitHeight: segments.implicitHeight + 8

    Glass {
        anchors.fill: parent
        radius: height / 2
    }

    Rectangle {
        id: highlight
        objectName: "modeHighlight"
        y: 4
        height: parent.height - 8
        width: picker.segmentWidth
        x: 4 + picker.selected * (picker.segmentWidth + 2)
        Behavior on x { Spring { response: 0.3; dampingFraction: 0.8; epsilon: 0.25 } }
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.2)
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.25)
    }

    Row {
        id: segments
        x: 4
        y: 4
        spacing: 2
        Repeater {
            model: picker.modes
            T.AbstractButton {
                id: segment
                required property var modelData
                required property int index
                objectName: "modeSegment_" + modelData.value
                width: picker.segmentWidth
                implicitHeight: label.implicitHeight + 16
                hoverEnabled: true
                focusPolicy: Qt.TabFocus
                Accessible.name: modelData.title
                Accessible.role: Accessible.RadioButton
                Accessible.checkable: true
                Accessible.checked: index === picker.selected
                contentItem: Text {
                    id: label
                    text: segment.modelData.title
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: segment.index === picker.selected ? Theme.text : Qt.rgba(1, 1, 1, 0.65)
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
                background: Rectangle {
                    radius: height / 2
                    color: segment.hovered && segment.index !== picker.selected ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
                    border.width: segment.visualFocus ? 2 : 0
                    border.color: Theme.accent
                }
                onClicked: AppModel.preferences.mode = modelData.value
                ToolTip.visible: hovered
                ToolTip.text: modelData.subtitle
                ToolTip.delay: Theme.tooltipDelay
            }
        }
    }
}
