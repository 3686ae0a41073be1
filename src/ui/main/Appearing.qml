import QtQuick
import Nimbra.Design

// A piece of a column that comes and goes: its height opens and closes with a spring while
// its content fades and scales, and the column below it moves along.
Item {
    id: appearing

    property bool shown: false
    property real gap: 0
    property real fromScale: 0.9
    default property alias content: holder.data

    readonly property real openness: shown ? 1 : 0
    property real progress: openness
    Behavior on progress { Spring { response: 0.35; dampingFraction: 1.0 } }

    implicitHeight: (holder.childrenRect.height + gap) * progress
    visible: progress > 0.001
    clip: progress < 0.999

    Item {
        id: holder
        y: appearing.gap
        width: parent.width
        height: childrenRect.height
        opacity: appearing.progress
        scale: appearing.fromScale + (1 - appearing.fromScale) * appearing.progress
    }
}
