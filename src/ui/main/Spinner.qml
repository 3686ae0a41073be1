import QtQuick
import QtQuick.Shapes
import Nimbra.Design

// The highlight that circles the ring while photos convert: a short bright stretch that
// fades towards its tail and goes round once every 1.4 seconds.
Item {
    id: spinner
    objectName: "spinner"

    property real size: 176
    property real line: 11

    width: size
    height: size
    enabled: false

    RingArc {
        id: arc
        size: spinner.size
        line: spinner.line
        amount: 0.14
        // The arc starts at the top and runs clockwise; the gradient brightens along it.
        fill: ConicalGradient {
            centerX: spinner.size / 2
            centerY: spinner.size / 2
            angle: 110
            GradientStop { position: 0.0; color: Qt.rgba(1, 1, 1, 0.85) }
            GradientStop { position: 0.806; color: Qt.rgba(1, 1, 1, 0.85) }
            GradientStop { position: 0.944; color: Qt.rgba(1, 1, 1, 0) }
            GradientStop { position: 1.0; color: Qt.rgba(1, 1, 1, 0) }
        }

        // A graphics card redraws every frame cheaply; the software renderer repaints the
        // region under the arc, so there the turn is drawn thirty times a second, which the eye
        // cannot tell apart on a moving highlight.
        RotationAnimator on rotation {
            running: Theme.shadersAvailable && spinner.visible
            from: 0
            to: 360
            duration: 1400
            loops: Animation.Infinite
        }
    }

    Timer {
        running: !Theme.shadersAvailable && spinner.visible
        repeat: true
        interval: 33
        onTriggered: arc.rotation = (Date.now() % 1400) / 1400 * 360
    }
}
