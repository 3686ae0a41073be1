import QtQuick
import QtQuick.Templates as T

// A line of a PopupMenu that cannot be chosen: a section's title or a piece of information.
T.MenuItem {
    id: label
    enabled: false
    implicitWidth: visible ? leftPadding + caption.implicitWidth + rightPadding : 0
    implicitHeight: visible ? 24 : 0
    height: visible ? implicitHeight : 0
    leftPadding: 8
    rightPadding: 12
    contentItem: Text {
        id: caption
        text: label.text
        verticalAlignment: Text.AlignVCenter
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 11
        font.weight: Font.DemiBold
    }
    background: null
}
