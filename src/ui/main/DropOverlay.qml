import QtQuick
import QtQuick.Shapes
import Nimbra.Design

// Laid over the whole window while photos are dragged over a window whose list is not empty:
// a dashed frame and the invitation to drop. It never takes the pointer.
Item {
    id: overlay
    objectName: "dropOverlay"

    property bool shown: false

    enabled: false
    opacity: shown ? 1 : 0
    visible: opacity > 0.001
    Behavior on opacity { Spring { response: 0.25; dampingFraction: 1.0 } }

    Shape {
        id: frame
        anchors { fill: parent; margins: 14 }
        // The stroke's centre line, half a line inside the frame.
        readonly property real x0: 1.25
        readonly property real y0: 1.25
        readonly property real x1: width - 1.25
        readonly property real y1: height - 1.25
        readonly property real r: 30 - 1.25
        layer.enabled: Theme.shadersAvailable
        layer.samples: 4
        ShapePath {
            strokeColor: Theme.accent
            strokeWidth: 2.5
            strokeStyle: ShapePath.DashLine
            // In line widths: 10 points on, 8 off.
            dashPattern: [4, 3.2]
            fillColor: "transparent"
            // Stroked inside the frame's border.
            startX: frame.x0 + frame.r
            startY: frame.y0
            PathLine { x: frame.x1 - frame.r; y: frame.y0 }
            PathArc { x: frame.x1; y: frame.y0 + frame.r; radiusX: frame.r; radiusY: frame.r }
            PathLine { x: frame.x1; y: frame.y1 - frame.r }
            PathArc { x: frame.x1 - frame.r; y: frame.y1; radiusX: frame.r; radiusY: frame.r }
            PathLine { x: frame.x0 + frame.r; y: frame.y1 }
            PathArc { x: frame.x0; y: frame.y1 - frame.r; radiusX: frame.r; radiusY: frame.r }
            PathLine { x: frame.x0; y: frame.y0 + frame.r }
            PathArc { x: frame.x0 + frame.r; y: frame.y0; radiusX: frame.r; radiusY: frame.r }
        }
    }

    Item {
        anchors.centerIn: parent
        width: label.implicitWidth + 48
        height: label.implicitHeight + 28
        Glass {
            anchors.fill: parent
            radius: height / 2
            tint: Theme.accent
            tintOpacity: 0.35
        }
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 8
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "plus.circle.fill"
                size: 22
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Largue para adicionar")
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.weight: Font.DemiBold
            }
        }
    }
}
