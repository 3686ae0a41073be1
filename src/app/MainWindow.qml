import QtQuick
import QtQuick.Window
import Nimbra.Design
import Nimbra.Main
import Nimbra.Backdrop
import Nimbra.App

// The main window: frameless and always dark, its content reaching the top edge, moved by
// dragging its background and resized at its edges, with its own window buttons in the
// top-left corner.
Window {
    id: window
    objectName: "mainWindow"

    title: "Nimbra"
    flags: Qt.Window | Qt.FramelessWindowHint
    width: 1100
    height: 740
    minimumWidth: 900
    minimumHeight: 640
    color: Theme.windowBottom

    WindowChrome {
        id: chrome
        objectName: "windowChrome"
        window: window
    }

    Backdrop {
        anchors.fill: parent
    }

    MouseArea {
        // Dragging the background moves the window; a double click maximises it, as a title
        // bar would.
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        onPressed: window.startSystemMove()
        onDoubleClicked: window.visibility === Window.Maximized ? window.showNormal() : window.showMaximized()
    }

    ContentView {
        anchors.fill: parent
    }

    WindowButtons {
        x: 16
        y: 16
        shown: chrome.buttonsVisible
        onCloseClicked: window.close()
        onMinimiseClicked: window.showMinimized()
        onMaximiseClicked: window.visibility === Window.Maximized ? window.showNormal() : window.showMaximized()
    }

    ResizeFrame {
        anchors.fill: parent
        enabled: window.visibility === Window.Windowed
    }

    Shortcuts {}
}
