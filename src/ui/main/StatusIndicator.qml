import QtQuick
import QtQuick.Controls
import Nimbra.Design
import Nimbra.Models
import Nimbra.Main

// The right end of a row: the saving badge of a converted photo, or a symbol for every other
// status. Skipped and failed photos carry their message as the symbol's tooltip, a failure with
// the encoder's or the system's own words under it.
Item {
    id: indicator
    objectName: "statusIndicator"

    property string status
    property string message
    property string detail
    property real savedFraction

    implicitWidth: status === "done" ? badge.width : 20
    implicitHeight: 24

    // Made only for a converted photo: most rows of a running batch never need one. It springs
    // in when the photo finishes while its row is on show.
    property bool settled: false
    Component.onCompleted: settled = true

    Loader {
        id: badge
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        active: indicator.status === "done"
        sourceComponent: Item {
            objectName: "savingBadge"
            Accessible.role: Accessible.StaticText
            Accessible.name: MainPanel.statusWords(indicator.status, indicator.savedFraction)
            implicitWidth: badgeText.implicitWidth + 18
            implicitHeight: badgeText.implicitHeight + 8
            property bool entered: !indicator.settled
            Component.onCompleted: entered = true
            scale: entered ? 1 : 0.00001
            opacity: entered ? 1 : 0
            Behavior on scale { Spring { response: 0.45; dampingFraction: 0.75 } }
            Behavior on opacity { NumberAnimation { duration: 200 } }

            Glass {
                anchors.fill: parent
                radius: height / 2
                tint: Theme.green
                tintOpacity: 0.55
            }
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: MainPanel.badgeText(indicator.savedFraction)
                Accessible.ignored: true
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Bold
            }
        }
    }

    Symbol {
        id: symbol
        objectName: "statusSymbol"
        anchors.centerIn: parent
        visible: indicator.status !== "done" && indicator.status !== "working"
        size: 16
        name: ({ skipped: "equal.circle", failed: "exclamationmark.triangle.fill",
                 queued: "clock", cancelled: "stop.circle" })[indicator.status] || ""
        color: indicator.status === "failed" ? Theme.yellow
             : indicator.status === "skipped" ? Theme.secondaryText : Theme.tertiaryText

        Accessible.role: Accessible.Graphic
        Accessible.name: visible ? MainPanel.statusWords(indicator.status, 0) : ""
        Accessible.description: hasTip ? ToolTip.text : ""

        readonly property bool hasTip: indicator.message !== ""
                                       && (indicator.status === "skipped" || indicator.status === "failed")
        HoverHandler { id: symbolHover }
        ToolTip.visible: symbolHover.hovered && hasTip
        ToolTip.text: indicator.detail !== "" ? indicator.message + "\n" + indicator.detail
                                              : indicator.message
        ToolTip.delay: Theme.tooltipDelay
    }

    Symbol {
        // A small indeterminate progress indicator. (An image rather than a shape: the
        // software renderer clips images to the list but not shapes.)
        id: busy
        objectName: "workingIndicator"
        anchors.centerIn: parent
        visible: indicator.status === "working"
        name: "circle.notch"
        size: 16
        color: Theme.secondaryText
        rotation: visible ? (Clock.seconds % 1.0) * 360 : 0
        Accessible.role: Accessible.Animation
        Accessible.name: visible ? MainPanel.statusWords(indicator.status, 0) : ""
    }
}
