import QtQuick

// Resizing the frameless window at its edges and corners, through the window manager.
Item {
    id: frame

    readonly property real grip: 6

    component Grip: MouseArea {
        property int edges
        acceptedButtons: Qt.LeftButton
        onPressed: frame.Window.window.startSystemResize(edges)
    }

    Grip { edges: Qt.LeftEdge; cursorShape: Qt.SizeHorCursor
           anchors { left: parent.left; top: parent.top; bottom: parent.bottom; topMargin: frame.grip; bottomMargin: frame.grip } width: frame.grip }
    Grip { edges: Qt.RightEdge; cursorShape: Qt.SizeHorCursor
           anchors { right: parent.right; top: parent.top; bottom: parent.bottom; topMargin: frame.grip; bottomMargin: frame.grip } width: frame.grip }
    Grip { edges: Qt.TopEdge; cursorShape: Qt.SizeVerCursor
           anchors { top: parent.top; left: parent.left; right: parent.right; leftMargin: frame.grip; rightMargin: frame.grip } height: frame.grip }
    Grip { edges: Qt.BottomEdge; cursorShape: Qt.SizeVerCursor
           anchors { bottom: parent.bottom; left: parent.left; right: parent.right; leftMargin: frame.grip; rightMargin: frame.grip } height: frame.grip }
    Grip { edges: Qt.TopEdge | Qt.LeftEdge; cursorShape: Qt.SizeFDiagCursor
           anchors { top: parent.top; left: parent.left } width: frame.grip * 2; height: frame.grip * 2 }
    Grip { edges: Qt.TopEdge | Qt.RightEdge; cursorShape: Qt.SizeBDiagCursor
           anchors { top: parent.top; right: parent.right } width: frame.grip * 2; height: frame.grip * 2 }
    Grip { edges: Qt.BottomEdge | Qt.LeftEdge; cursorShape: Qt.SizeBDiagCursor
           anchors { bottom: parent.bottom; left: parent.left } width: frame.grip * 2; height: frame.grip * 2 }
    Grip { edges: Qt.BottomEdge | Qt.RightEdge; cursorShape: Qt.SizeFDiagCursor
           anchors { bottom: parent.bottom; right: parent.right } width: frame.grip * 2; height: frame.grip * 2 }
}
