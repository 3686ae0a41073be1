import QtQuick
import QtQuick.Window
import Nimbra.Design
import Nimbra.Settings

// The settings: a window of its own, 540 points wide and as high as the selected tab, which it
// follows when the tab or its content changes.
Window {
    id: window
    objectName: "settingsWindow"
    title: qsTr("Definições")
    width: 540
    minimumWidth: 540
    maximumWidth: 540
    color: Theme.windowBottom

    // The height on show, eased towards the tab's. The window cannot be made higher or lower
    // by hand: its limits move with it, widened first so that no step falls outside them.
    property real shownHeight: view.implicitHeight
    Behavior on shownHeight {
        enabled: window.visible
        NumberAnimation { duration: 220; easing.type: Easing.OutCubic }
    }
    onShownHeightChanged: fit()
    Component.onCompleted: fit()

    function fit() {
        const h = Math.max(1, Math.round(shownHeight))
        minimumHeight = Math.min(minimumHeight, h)
        maximumHeight = Math.max(maximumHeight, h)
        height = h
        minimumHeight = h
        maximumHeight = h
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.windowTop }
            GradientStop { position: 1; color: Theme.windowBottom }
        }
    }

    SettingsView {
        id: view
        anchors.fill: parent
    }
}
