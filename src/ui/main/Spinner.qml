import QtQuick
import Nimbra.Design
import Nimbra.Main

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

    Item {
        // On the software renderer every frame repaints what the highlight covers, so it is
        // made only as large as its stretch and turned about the ring's centre with the shared
        // clock's thirty ticks a second. A graphics card turns the whole ring's square every
        // frame on its own (below).
        id: sweep

        readonly property rect box: Theme.shadersAvailable ? Qt.rect(0, 0, spinner.size, spinner.size)
                                                           : arc.bounds
        x: box.x
        y: box.y
        width: box.width
        height: box.height
        transform: Rotation {
            origin.x: spinner.size / 2 - sweep.x
            origin.y: spinner.size / 2 - sweep.y
            angle: Theme.shadersAvailable ? 0 : (Clock.seconds % 1.4) / 1.4 * 360
        }

        RingArc {
            id: arc
            size: spinner.size
            line: spinner.line
            amount: 0.14
            width: sweep.width
            height: sweep.height
            centreX: spinner.size / 2 - sweep.x
            centreY: spinner.size / 2 - sweep.y
            // The arc starts at the top and runs clockwise; the gradient brightens along it.
            gradientAngle: 110
            gradient: Gradient {
                GradientStop { position: 0.0; color: Qt.rgba(1, 1, 1, 0.85) }
                GradientStop { position: 0.806; color: Qt.rgba(1, 1, 1, 0.85) }
                GradientStop { position: 0.944; color: Qt.rgba(1, 1, 1, 0) }
                GradientStop { position: 1.0; color: Qt.rgba(1, 1, 1, 0) }
            }

            RotationAnimator on rotation {
                running: Theme.shadersAvailable && spinner.visible
                from: 0
                to: 360
                duration: 1400
                loops: Animation.Infinite
            }
        }
    }
}
