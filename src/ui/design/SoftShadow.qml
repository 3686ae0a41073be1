import QtQuick
import Qt5Compat.GraphicalEffects

// A blurred shadow for layer.effect; only where shaders run (Theme.shadersAvailable).
DropShadow {
    property real blur: 6
    radius: blur
    samples: Math.min(32, Math.ceil(blur) * 2 + 1)
    horizontalOffset: 0
    verticalOffset: 0
    color: Qt.rgba(0, 0, 0, 0.25)
    transparentBorder: true
}
