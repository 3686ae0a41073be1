import QtQuick
import Nimbra.Design
import Nimbra.Compare

// The result and the original over each other: the result fills the area, the original shows
// left of the divider. A press or a drag anywhere on the area moves the divider to the pointer.
Item {
    id: area

    property QtObject model
    // The pictures, both stretched over the whole area so that they line up.
    property string resultSource
    property string originalSource

    readonly property real dividerX: width * (model ? model.split : 0.5)

    Image {
        objectName: "resultImage"
        anchors.fill: parent
        source: area.resultSource
        fillMode: Image.Stretch
        smooth: true
        asynchronous: false
        cache: false
    }

    Item {
        objectName: "originalLayer"
        width: area.dividerX
        height: area.height
        clip: true
        Image {
            objectName: "originalImage"
            width: area.width
            height: area.height
            source: area.originalSource
            fillMode: Image.Stretch
            smooth: true
            asynchronous: false
            cache: false
        }
    }

    // The divider's shadow: black at half strength under the line, fading out over about six
    // points on each side, as a blur of three points would.
    Rectangle {
        x: area.dividerX - 7
        width: 14
        height: area.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 0.3; color: Qt.rgba(0, 0, 0, 0.06) }
            GradientStop { position: 0.43; color: Qt.rgba(0, 0, 0, 0.25) }
            GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.5) }
            GradientStop { position: 0.57; color: Qt.rgba(0, 0, 0, 0.25) }
            GradientStop { position: 0.7; color: Qt.rgba(0, 0, 0, 0.06) }
            GradientStop { position: 1.0; color: "transparent" }
        }
    }

    Rectangle {
        objectName: "divider"
        x: area.dividerX - 1
        width: 2
        height: area.height
        color: "white"
    }

    Item {
        objectName: "dividerHandle"
        x: area.dividerX - width / 2
        y: area.height / 2 - height / 2
        width: 38
        height: 38
        // Darkened as the dark scheme's glass is, so that the white arrow reads on a bright
        // photo too.
        Glass {
            anchors.fill: parent
            radius: width / 2
            tint: "black"
            tintOpacity: 0.3
        }
        Symbol {
            anchors.centerIn: parent
            name: "arrow.left.and.right"
            size: 13
            weight: Font.Bold
            color: "white"
        }
    }

    MouseArea {
        objectName: "stageArea"
        anchors.fill: parent
        preventStealing: true
        cursorShape: Qt.SizeHorCursor
        onPressed: (mouse) => area.model.split = CompareStage.splitAt(mouse.x, area.width)
        onPositionChanged: (mouse) => area.model.split = CompareStage.splitAt(mouse.x, area.width)
    }
}
