import QtQuick
import QtQuick.Shapes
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
        // A graphics card turns the arc every frame on its own (below); the software renderer
        // repaints the region under it, so there it follows the shared clock's thirty ticks a
        // second.
        anchors.fill: parent
        rotation: Theme.shadersAvailable ? 0 : (Clock.seconds % 1.4) / 1.4 * 360

        RingArc {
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
