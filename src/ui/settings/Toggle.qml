import QtQuick
import QtQuick.Templates as T
import Nimbra.Design

// An on/off switch: a capsule filled with the accent colour while on, its knob sliding across.
T.Switch {
    id: control

    implicitWidth: 40
    implicitHeight: 24
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.CheckBox

    indicator: Rectangle {
        width: control.width
        height: control.height
        radius: height / 2
        color: control.checked ? Theme.accent : Qt.rgba(1, 1, 1, control.hovered ? 0.2 : 0.16)
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.14)
        Behavior on color { ColorAnimation { duration: 150 } }

        Rectangle {
            x: control.checked ? parent.width - width - 2 : 2
            y: 2
            width: parent.height - 4
            height: width
            radius: width / 2
            color: "white"
            Behavior on x { Spring { response: 0.25; dampingFraction: 0.85; epsilon: 0.25 } }
        }

        Rectangle {
            // Keyboard focus ring.
            anchors.fill: parent
            anchors.margins: -3
            radius: height / 2
            color: "transparent"
            border.width: 2
            border.color: Theme.accent
            visible: control.visualFocus
        }
    }
}
