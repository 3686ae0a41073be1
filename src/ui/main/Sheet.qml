import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Nimbra.Design

// A modal window over the main window, centred on it, always dark, showing one view. It opens
// at the view's implicit size and resizes within the view's Layout minimum and maximum sizes.
// It closes by its own buttons, by Escape and by the window manager; every way ends in
// `dismissed`. Return and Enter press its default button: `accepted`.
Window {
    id: sheet

    signal dismissed()
    signal accepted()
    default property alias content: body.data

    readonly property Item view: body.children.length > 0 ? body.children[0] : null
    // Window sizes are whole numbers; a view without a maximum has none.
    readonly property int largest: 16777215

    flags: Qt.Dialog
    modality: Qt.WindowModal
    color: Theme.windowBottom
    width: view ? view.implicitWidth : 560
    height: view ? view.implicitHeight : 420
    minimumWidth: view ? Math.min(view.Layout.minimumWidth, largest) : 0
    minimumHeight: view ? Math.min(view.Layout.minimumHeight, largest) : 0
    maximumWidth: view ? Math.min(view.Layout.maximumWidth, largest) : largest
    maximumHeight: view ? Math.min(view.Layout.maximumHeight, largest) : largest
    visible: true

    x: transientParent ? transientParent.x + (transientParent.width - width) / 2 : 0
    y: transientParent ? transientParent.y + (transientParent.height - height) / 2 : 0

    onClosing: sheet.dismissed()

    Shortcut {
        sequences: [StandardKey.Cancel]
        onActivated: sheet.dismissed()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        onActivated: sheet.accepted()
    }

    Item {
        id: body
        anchors.fill: parent
    }
}
