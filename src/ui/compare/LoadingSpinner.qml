import QtQuick
import Nimbra.Design

// A large spinner that turns while the photos load. Without a graphics card the turn is drawn
// thirty times a second, which the eye cannot tell from more on a small turning arc.
Item {
    id: spinner
    objectName: "loadingSpinner"

    implicitWidth: 32
    implicitHeight: 32

    Symbol {
        id: arc
        anchors.fill: parent
        name: "circle.notch"
        size: 32
        color: Qt.rgba(1, 1, 1, 0.75)

        RotationAnimator on rotation {
            running: Theme.shadersAvailable && spinner.visible
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
        }
    }

    Timer {
        running: !Theme.shadersAvailable && spinner.visible
        repeat: true
        interval: 33
        onTriggered: arc.rotation = (Date.now() % 1000) / 1000 * 360
    }
}
