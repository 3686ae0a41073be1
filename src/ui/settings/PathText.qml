import QtQuick
import QtQuick.Layouts
import Nimbra.Design

// A folder's full path on one line, shortened in the middle when it does not fit.
Text {
    Layout.fillWidth: true
    elide: Text.ElideMiddle
    maximumLineCount: 1
    color: Theme.secondaryText
    font.family: Theme.fontFamily
    font.pixelSize: 12
}
