import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbra.Design
import Nimbra.Models
import Nimbra.Main

// One photo of the list: its preview, its name, a detail line that follows its status, and a
// status indicator. A converted photo opens its comparison when clicked.
Item {
    id: row
    objectName: "itemRow"

    required property int index
    required property string id
    required property string fileName
    required property string status
    required property real originalBytes
    required property real newBytes
    required property string message
    required property string detail
    required property real savedFraction
    required property bool hasThumbnail
    property bool isLast: false

    // Asks the list for its context menu, at this point of the row.
    signal menuRequested(point at)

    readonly property bool isDone: status === "done"
    // The row the keyboard is on, while the list has the focus.
    readonly property bool keyboardCurrent: ListView.isCurrentItem && ListView.view !== null
                                            && ListView.view.activeFocus

    implicitHeight: 54

    Accessible.role: Accessible.ListItem
    Accessible.name: MainPanel.rowName(fileName, status, savedFraction)
    Accessible.description: detailText.text
    Accessible.selectable: true
    Accessible.selected: ListView.isCurrentItem
    Accessible.focusable: true
    Accessible.focused: keyboardCurrent
    Accessible.onPressAction: if (isDone) WindowState.openCompare(id)

    MouseArea {
        id: pointer
        objectName: "rowArea"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: row.isDone ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: (mouse) => {
            if (mouse.button === Qt.RightButton)
                row.menuRequested(Qt.point(mouse.x, mouse.y))
            else if (row.isDone)
                WindowState.openCompare(row.id)
        }
        ToolTip.visible: row.isDone && containsMouse
        ToolTip.text: qsTr("Clique para comparar antes e depois")
        ToolTip.delay: Theme.tooltipDelay
    }

    Rectangle {
        anchors { fill: parent; leftMargin: 4; rightMargin: 4 }
        radius: 12
        color: Qt.rgba(1, 1, 1, (pointer.containsMouse && row.isDone) || row.keyboardCurrent ? 0.05 : 0)
        border.width: row.keyboardCurrent ? 2 : 0
        border.color: Theme.accent
    }

    RowLayout {
        anchors { fill: parent; leftMargin: 12; rightMargin: 12; topMargin: 7; bottomMargin: 7 }
        spacing: 12

        Thumbnail {
            itemId: row.id
            ready: row.hasThumbnail
            Accessible.ignored: true
        }

        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 3
            Text {
                objectName: "rowName"
                width: parent.width
                text: row.fileName
                Accessible.ignored: true
                elide: Text.ElideMiddle
                maximumLineCount: 1
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            Text {
                id: detailText
                objectName: "rowDetail"
                width: parent.width
                Accessible.ignored: true
                text: MainPanel.rowDetail(row.status, row.originalBytes, row.newBytes, row.message)
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.Medium
            }
        }

        StatusIndicator {
            Layout.leftMargin: 8 - 12
            Layout.alignment: Qt.AlignVCenter
            status: row.status
            message: row.message
            detail: row.detail
            savedFraction: row.savedFraction
        }
    }

    Rectangle {
        objectName: "rowDivider"
        visible: !row.isLast
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 64 }
        height: 1
        color: Qt.rgba(1, 1, 1, 0.22)
        opacity: 0.35
    }
}
