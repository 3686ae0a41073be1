import QtQuick
import QtQuick.Window
import Nimbra.Design

// A modal window over the main window, centred on it, always dark. It closes by its own
// buttons, by Escape and by the window manager; every way ends in `dismissed`.
Window {
    id: sheet

    signal dismissed()
    default property alias content: body.data

    flags: Qt.Dialog
    modality: Qt.WindowModal
    color: Theme.windowBottom
    width: 560
    height: 420
    visible: true

    x: transientParent ? transientParent.x + (transientParent.width - width) / 2 : 0
    y: transientParent ? transientParent.y + (transientParent.height - height) / 2 : 0

    onClosing: sheet.dismissed()

    Shortcut {
        sequences: [StandardKey.Cancel]
        onActivated: sheet.dismissed()
    }

    Item {
        id: body
        anchors.fill: parent
    }

    // Until the sheet's own view exists: its title and a way out.
    Column {
        visible: body.children.length === 0
        anchors.centerIn: parent
        spacing: 16
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: sheet.title
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
        GlassButton {
            objectName: "closeSheetButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Fechar")
            onClicked: sheet.dismissed()
        }
    }
}
