import QtQuick
import QtQuick.Window
import Nimbra.Design
import Nimbra.About

// About Nimbra: 380 × 470 points, dark, never resized, centred when first shown, moved by its
// background.
Window {
    id: window
    objectName: "aboutWindow"
    title: qsTr("Acerca do Nimbra")
    flags: Qt.Window | Qt.FramelessWindowHint
    width: 380
    height: 470
    minimumWidth: 380
    maximumWidth: 380
    minimumHeight: 470
    maximumHeight: 470
    color: Theme.windowBottom

    Component.onCompleted: {
        x = Screen.virtualX + (Screen.width - width) / 2
        y = Screen.virtualY + (Screen.height - height) / 2
    }

    MouseArea {
        anchors.fill: parent
        onPressed: window.startSystemMove()
    }

    AboutView {
        anchors.fill: parent
    }

    GlassButton {
        objectName: "closeAboutButton"
        x: 14
        y: 14
        iconOnly: true
        implicitHeight: 22
        symbolSize: 11
        symbol: "xmark"
        text: qsTr("Fechar")
        onClicked: window.close()
    }

    Shortcut {
        sequences: [StandardKey.Cancel]
        onActivated: window.close()
    }
}
