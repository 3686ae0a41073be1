import QtQuick
import Nimbra.Design

// A capsule of glass with a label and a value, tinted when `tint` is given.
Item {
    id: tag

    property string label
    property string value
    property color tint: "transparent"
    property real tintOpacity: 0

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 12

    // Read as one text: "Original 4,2 MB".
    Accessible.role: Accessible.StaticText
    Accessible.name: label + " " + value

    Glass {
        anchors.fill: parent
        radius: height / 2
        tint: tag.tint
        tintOpacity: tag.tintOpacity
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Text {
            text: tag.label
            Accessible.ignored: true
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.Bold
        }
        Text {
            objectName: "tagValue"
            text: tag.value
            Accessible.ignored: true
            color: "white"
            opacity: 0.8
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.Medium
        }
    }
}
