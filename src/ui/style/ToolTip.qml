import QtQuick
import QtQuick.Templates as T
import Nimbra.Design

// The tooltip of every control: dark glass as the menus, in Inter, wrapping long texts.
T.ToolTip {
    id: control

    readonly property real widest: 320

    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: -implicitHeight - 4

    implicitWidth: Math.min(widest, Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                             contentWidth + leftPadding + rightPadding))
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    margins: 6
    topPadding: 5
    bottomPadding: 5
    leftPadding: 9
    rightPadding: 9
    font.family: Theme.fontFamily
    font.pixelSize: 12

    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    contentItem: Text {
        objectName: "toolTipText"
        text: control.text
        font: control.font
        wrapMode: Text.Wrap
        color: Theme.text
    }

    background: Rectangle {
        objectName: "toolTipBackground"
        radius: 7
        color: Theme.popupFill
        border.width: 0.5
        border.color: Theme.popupBorder
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120; easing.type: Easing.OutQuad }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 }
    }
}
