import QtQuick
import QtQuick.Layouts
import Nimbra.Design

// One fact of the report: its label on the left in the secondary colour, its value on the right.
RowLayout {
    id: infoRow

    property string label
    default property alias value: valueSlot.data

    spacing: 8

    Text {
        Layout.alignment: Qt.AlignVCenter
        text: infoRow.label
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }
    Item { Layout.fillWidth: true }
    Item {
        id: valueSlot
        Layout.alignment: Qt.AlignVCenter
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
