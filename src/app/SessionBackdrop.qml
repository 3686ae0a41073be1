import QtQuick
import Nimbra.Models

// The session's first photo behind the window, filling it and cropped, darkened so that the
// panels stay readable.
Item {
    id: backdrop
    objectName: "sessionBackdrop"

    property int generation: 0
    Connections {
        target: AppModel
        function onBackdropImageChanged() { backdrop.generation++ }
    }

    Image {
        id: photo
        anchors.fill: parent
        visible: AppModel.hasBackdropImage
        source: AppModel.hasBackdropImage ? "image://nimbra/backdrop/" + backdrop.generation : ""
        fillMode: Image.PreserveAspectCrop
        smooth: true
        cache: false
    }

    Rectangle {
        // The lower half darkens towards the bottom edge.
        anchors.fill: parent
        visible: photo.visible
        gradient: Gradient {
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 0.5; color: "transparent" }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.35) }
        }
    }

    Row {
        // A darker band behind the side panel: solid over its last 260 points, fading in over
        // the 460 before them.
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        visible: photo.visible
        Rectangle {
            width: 460
            height: parent.height
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: "transparent" }
                GradientStop { position: 0.25; color: Qt.rgba(0, 0, 0, 0.42 * 0.156) }
                GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.42 * 0.5) }
                GradientStop { position: 0.75; color: Qt.rgba(0, 0, 0, 0.42 * 0.844) }
                GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.42) }
            }
        }
        Rectangle {
            width: 260
            height: parent.height
            color: Qt.rgba(0, 0, 0, 0.42)
        }
    }
}
