import QtQuick
import QtQuick.Layouts
import Nimbra.Design

// The label of a form row, on its left; it takes the room its control leaves and wraps
// rather than being cut.
Text {
    Layout.fillWidth: true
    Layout.minimumWidth: Math.min(implicitWidth, 120)
    wrapMode: Text.WordWrap
    color: Theme.text
    font.family: Theme.fontFamily
    font.pixelSize: 13
}
