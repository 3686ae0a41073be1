import QtQuick
import Nimbra.Design
import Nimbra.Models

// The value of a fact; `fixed` sets it in the fixed-width font, for sizes.
Text {
    property bool fixed: false
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    color: Theme.text
    font.family: fixed ? Shell.fixedFont.family : Theme.fontFamily
    font.pixelSize: 13
}
