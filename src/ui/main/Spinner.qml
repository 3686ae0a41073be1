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

    readonly property real amount: 0.14

    // The box around the stretch as it stands at the top, in the ring's points: the outer and
    // inner edges at both ends, the outer edge wherever it passes an axis, and the round caps.
    function stretchBox() {
        const outer = size / 2
        const inner = size / 2 - line
        const middle = size / 2 - line / 2
        const from = -Math.PI / 2
        const to = from + amount * 2 * Math.PI
        let left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity
        function take(x, y, reach) {
            left = Math.min(left, x - reach); right = Math.max(right, x + reach)
            top = Math.min(top, y - reach); bottom = Math.max(bottom, y + reach)
        }
        function at(radius, angle, reach) {
            take(size / 2 + radius * Math.cos(angle), size / 2 + radius * Math.sin(angle), reach)
        }
        for (const angle of [from, to]) {
            at(outer, angle, 0)
            at(inner, angle, 0)
            at(middle, angle, line / 2)
        }
        for (let axis = -Math.PI; axis <= Math.PI; axis += Math.PI / 2) {
            if (axis > from && axis < to) at(outer, axis, 0)
        }
        // A pixel more on every side for the smoothed edge.
        left = Math.max(0, Math.floor(left) - 1)
        top = Math.max(0, Math.floor(top) - 1)
        return Qt.rect(left, top, Math.min(size, Math.ceil(right) + 1) - left,
                       Math.min(size, Math.ceil(bottom) + 1) - top)
    }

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
                                                           : spinner.stretchBox()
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
            size: spinner.size
            line: spinner.line
            amount: spinner.amount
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
