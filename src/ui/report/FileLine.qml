import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbra.Design
import Nimbra.Models

// One file of a group: its name, cut in the middle when the row is too narrow, and its detail,
// which keeps its width as long as the name can give some up. Failures show in orange; the
// encoder's or the system's own words behind one join the name in the tooltip.
Item {
    id: line
    objectName: "fileLine"

    property string name
    property string detail
    property bool isError: false
    property string technical

    implicitHeight: row.implicitHeight

    Accessible.role: Accessible.ListItem
    Accessible.name: name + ", " + detail
    Accessible.description: technical

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 12

        Text {
            objectName: "fileName"
            Layout.fillWidth: true
            Layout.minimumWidth: 48
            Layout.alignment: Qt.AlignVCenter
            text: line.name
            Accessible.ignored: true
            elide: Text.ElideMiddle
            maximumLineCount: 1
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
        Text {
            objectName: "fileDetail"
            Layout.alignment: Qt.AlignVCenter
            Layout.maximumWidth: line.width - 48 - row.spacing
            text: line.detail
            Accessible.ignored: true
            elide: Text.ElideRight
            maximumLineCount: 1
            color: line.isError ? Theme.orange : Theme.secondaryText
            font.family: Shell.fixedFont.family
            font.pixelSize: 12
        }
    }

    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.text: line.technical !== "" ? line.name + "\n" + line.technical : line.name
    ToolTip.delay: Theme.tooltipDelay
}
