import QtQuick
import Nimbra.Design

// What a window shows until its own view exists.
Text {
    anchors.centerIn: parent
    color: Theme.secondaryText
    font.family: Theme.fontFamily
    font.pixelSize: 15
    font.weight: Font.DemiBold
}
