import QtQuick
import Nimbra.Design
import Nimbra.Models
import Nimbra.Main

// The unfolded options: the mode picker, the mode's description, and the size and destination
// menus.
Column {
    id: options
    objectName: "optionsPanel"
    spacing: 10

    ModePicker { width: parent.width }

    Item {
        // Always two lines high, so that the menus below stay put when the mode changes.
        width: parent.width
        height: twoLines.height
        Text {
            id: twoLines
            visible: false
            text: "X\nX"
            font: description.font
        }
        CrossFadeText {
            id: description
            objectName: "modeDescription"
            anchors { left: parent.left; right: parent.right; leftMargin: 6; rightMargin: 6 }
            text: MainPanel.modeSubtitle
            wrapped: true
            color: Qt.rgba(1, 1, 1, 0.62)
            font.family: Theme.fontFamily
            font.pointSize: Theme.points(11.5)
            font.weight: Font.Medium
        }
    }

    SizeMenuButton { width: parent.width }
    DestinationMenuButton { width: parent.width }
}
