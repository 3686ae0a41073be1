import QtQuick
import Nimbra.Design

// A glass button at the size of a form row's controls.
GlassButton {
    implicitHeight: 28
    leftPadding: 13
    rightPadding: 13
    topPadding: 5
    bottomPadding: 5
    fontWeight: Font.Medium
}
