import QtQuick
import QtQuick.Layouts
import Nimbra.Design

// A secondary note: smaller and dimmed, wrapping within the room of its row.
Text {
    Layout.fillWidth: true
    wrapMode: Text.WordWrap
    color: Theme.secondaryText
    font.family: Theme.fontFamily
    font.pixelSize: 12
}
