import QtQuick
import QtQuick.Templates as T
import Nimbra.Design

// A slider from 0 to 1 on a thin track, filled in the accent colour up to its knob.
T.Slider {
    id: slider

    from: 0
    to: 1
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    implicitWidth: 200
    implicitHeight: 22

    background: Item {
        x: slider.leftPadding
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: slider.availableWidth
        height: 4
        Rectangle {
            anchors.fill: parent
            radius: 2
            color: Qt.rgba(1, 1, 1, 0.2)
        }
        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: Theme.accent
        }
    }

    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: 20
        height: 20
        radius: 10
        color: slider.pressed ? "#e6e6eb" : "white"
        border.width: slider.visualFocus ? 2 : 0
        border.color: Theme.accent
    }
}
