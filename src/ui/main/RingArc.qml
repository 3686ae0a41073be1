import QtQuick
import QtQuick.Shapes
import Nimbra.Design

// A stretch of a ring with round ends, from the top clockwise over `amount` (0…1) of the
// circle, filled with `fill`. It is drawn as an outline rather than a stroke so that a
// gradient can follow it.
Shape {
    id: arc

    property real size: 176
    property real line: 11
    property real amount: 0
    property alias fill: outline.fillGradient

    // In steps of half a degree, under a pixel at the ring's edge: as a spring eases the
    // amount towards its end, the arc is drawn again only when that shows.
    readonly property real sweep: Math.min(Math.max(Math.round(amount * 720) / 720, 0), 0.9999)
                                  * 2 * Math.PI
    // Where the ring's centre lies in the shape; a shape smaller than the ring (the spinner's
    // stretch) moves it.
    property real centreX: size / 2
    property real centreY: size / 2
    readonly property real outer: size / 2
    readonly property real inner: size / 2 - line
    readonly property real start: -Math.PI / 2

    function pointAt(radius, angle) {
        return Qt.point(centreX + radius * Math.cos(angle), centreY + radius * Math.sin(angle))
    }

    width: size
    height: size
    visible: amount > 0.0005
    // Drawn once into a picture whenever the arc changes: the software renderer would otherwise
    // rasterise the outline and its gradient again in every frame that repaints anything under
    // it (the spinner turning over the ring). On a graphics card the picture is multisampled.
    layer.enabled: true
    layer.smooth: true
    layer.samples: Theme.shadersAvailable ? 4 : 0

    ShapePath {
        id: outline
        strokeColor: "transparent"
        strokeWidth: 0
        startX: arc.pointAt(arc.outer, arc.start).x
        startY: arc.pointAt(arc.outer, arc.start).y
        PathArc {
            x: arc.pointAt(arc.outer, arc.start + arc.sweep).x
            y: arc.pointAt(arc.outer, arc.start + arc.sweep).y
            radiusX: arc.outer; radiusY: arc.outer
            useLargeArc: arc.sweep > Math.PI
        }
        PathArc {
            x: arc.pointAt(arc.inner, arc.start + arc.sweep).x
            y: arc.pointAt(arc.inner, arc.start + arc.sweep).y
            radiusX: arc.line / 2; radiusY: arc.line / 2
        }
        PathArc {
            x: arc.pointAt(arc.inner, arc.start).x
            y: arc.pointAt(arc.inner, arc.start).y
            radiusX: arc.inner; radiusY: arc.inner
            useLargeArc: arc.sweep > Math.PI
            direction: PathArc.Counterclockwise
        }
        PathArc {
            x: arc.pointAt(arc.outer, arc.start).x
            y: arc.pointAt(arc.outer, arc.start).y
            radiusX: arc.line / 2; radiusY: arc.line / 2
        }
    }
}
