import QtQuick
import Nimbra.Design

// The glass material that every panel, capsule and button stands on: the blurred backdrop of
// its window behind it, a faint white fill, a hairline edge, and a tint. Interactive glass
// brightens under the pointer; prominent glass is filled with its tint.
Item {
    id: glass

    property real radius: 22
    property color tint: "transparent"
    property real tintOpacity: 0
    property bool interactive: false
    property bool hovered: false
    property bool pressed: false
    property bool prominent: false

    GlassPane {
        objectName: "glassPane"
        anchors.fill: parent
        radius: glass.radius
        visible: showing
    }

    Rectangle {
        id: fill
        anchors.fill: parent
        radius: glass.radius
        color: Qt.rgba(0.55, 0.6, 0.7, glass.prominent ? 0 : 0.14)
    }

    Rectangle {
        anchors.fill: parent
        radius: glass.radius
        color: glass.tint
        opacity: glass.prominent ? 0.92 : glass.tintOpacity
    }

    Rectangle {
        // Brightening under the pointer and darkening while pressed.
        anchors.fill: parent
        radius: glass.radius
        visible: glass.interactive
        color: glass.pressed ? Qt.rgba(0, 0, 0, 0.14) : Qt.rgba(1, 1, 1, glass.hovered ? 0.08 : 0)
        Behavior on color { ColorAnimation { duration: 120 } }
    }

    Rectangle {
        anchors.fill: parent
        radius: glass.radius
        color: "transparent"
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, glass.prominent ? 0.35 : 0.22)
    }
}
