import QtQuick
import QtQuick.Window
import Nimbra.Design

// The settings: a window of its own, 540 points wide.
Window {
    id: window
    objectName: "settingsWindow"
    title: qsTr("Definições")
    width: 540
    minimumWidth: 540
    maximumWidth: 540
    height: 420
    color: Theme.windowBottom

    PlaceholderText { text: window.title }
    Shortcuts {}
}
