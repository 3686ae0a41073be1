import QtQuick
import QtQuick.Layouts
import Nimbra.Design
import Nimbra.Models
import Nimbra.Main

// The list's title with its count, and the buttons that act on the session.
RowLayout {
    id: toolbar
    objectName: "listToolbar"
    spacing: 10

    Text {
        Layout.leftMargin: 4
        text: qsTr("Fotografias")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Font.DemiBold
    }
    Text {
        objectName: "itemCount"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        text: MainPanel.itemCount
        color: Qt.rgba(1, 1, 1, 0.5)
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Font.Medium
    }
    Item { Layout.fillWidth: true }

    Row {
        Layout.rightMargin: 4
        spacing: 8

        GlassButton {
            objectName: "pauseButton"
            visible: MainPanel.showsPause
            iconOnly: true
            text: AppModel.scheduler.isPaused ? qsTr("Continuar") : qsTr("Pausar")
            symbol: AppModel.scheduler.isPaused ? "play.fill" : "pause.fill"
            tooltip: AppModel.scheduler.isPaused ? qsTr("Continuar") : qsTr("Pausar (as fotos em curso terminam)")
            onClicked: AppModel.scheduler.togglePause()
        }
        GlassButton {
            objectName: "stopButton"
            visible: MainPanel.showsStop
            iconOnly: true
            text: qsTr("Parar")
            symbol: "stop.fill"
            tooltip: qsTr("Parar e cancelar as restantes")
            onClicked: AppModel.scheduler.cancelAll()
        }
        GlassButton {
            objectName: "addButton"
            iconOnly: true
            text: qsTr("Adicionar")
            symbol: "plus"
            tooltip: qsTr("Adicionar fotografias")
            onClicked: AppModel.chooseFiles()
        }
        GlassButton {
            objectName: "revealButton"
            visible: MainPanel.showsReveal
            iconOnly: true
            text: qsTr("Mostrar")
            symbol: "folder"
            tooltip: qsTr("Mostrar no gestor de ficheiros")
            onClicked: AppModel.revealOutputs()
        }
        GlassButton {
            objectName: "clearButton"
            visible: MainPanel.showsClear
            iconOnly: true
            text: qsTr("Limpar")
            symbol: "xmark"
            tooltip: qsTr("Limpar lista")
            onClicked: AppModel.clearFinished()
        }
    }
}
