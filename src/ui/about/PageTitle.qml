import QtQuick
import Nimbra.Design

// The title at the top of a page of the notices window.
Text {
    color: Theme.text
    elide: Text.ElideRight
    font.family: Theme.fontFamily
    font.pixelSize: 17
    font.weight: Font.DemiBold
}
