import QtQuick
import Nimbra.Design

// A section of a grouped form: its rows on one rounded plate, with an optional header above.
Column {
    id: section

    property string title
    default property alias rows: rowColumn.data

    width: parent ? parent.width : 0
    spacing: 7

    Text {
        visible: section.title !== ""
        width: parent.width
        leftPadding: 4
        text: section.title
        wrapMode: Text.WordWrap
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }

    Rectangle {
        width: parent.width
        height: rowColumn.height
        radius: 10
        color: Qt.rgba(1, 1, 1, 0.055)
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.1)

        Column {
            id: rowColumn
            width: parent.width
        }
    }
}
