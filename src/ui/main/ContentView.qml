import QtQuick
import Nimbra.Design
import Nimbra.Models
import Nimbra.Main
import Nimbra.Backdrop

// The main window's content: the open left area through which the backdrop shows, the side
// panel, the drop target over both, and the sheets of the comparison and the report.
Item {
    id: content
    objectName: "contentView"

    readonly property real panelWidth: 400

    implicitWidth: 1100
    implicitHeight: 740

    // The backdrop's photos start to change once the window is there.
    Component.onCompleted: Wallpapers.start()

    Item {
        id: leftArea
        objectName: "leftArea"
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom; right: panel.left }

        WallpaperControls {
            anchors { left: parent.left; bottom: parent.bottom; margins: 18 }
        }
    }

    SidePanel {
        id: panel
        width: content.panelWidth
        anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
    }

    DropOverlay {
        anchors.fill: parent
        shown: WindowState.isDropTargeted && MainPanel.hasItems
    }

    DropArea {
        objectName: "dropTarget"
        anchors.fill: parent
        onEntered: (drag) => {
            drag.accepted = drag.hasUrls
            if (drag.accepted)
                WindowState.isDropTargeted = true
        }
        onExited: WindowState.isDropTargeted = false
        onDropped: (drop) => {
            WindowState.isDropTargeted = false
            // Folders, unsupported files and photos already in the list are add's to sort out.
            AppModel.add(drop.urls)
            drop.accepted = drop.urls.length > 0
        }
    }

    SheetHost {
        parentWindow: content.Window.window
    }
}
