import QtQuick
import Nimbra.Design
import Nimbra.Models

// The application's menu: open photos, the settings, About and quit. Its shortcuts work in
// every window of the application (see Shortcuts).
GlassButton {
    id: button
    objectName: "primaryMenuButton"
    iconOnly: true
    implicitHeight: 30
    symbol: "line.3.horizontal"
    symbolSize: 14
    text: qsTr("Menu")
    onClicked: menu.popup(button, 0, button.height + 4)

    PopupMenu {
        id: menu
        objectName: "primaryMenu"
        PopupMenuItem {
            text: qsTr("Abrir…")
            shortcut: "Ctrl+O"
            onTriggered: AppModel.chooseFiles()
        }
        PopupMenuItem {
            text: qsTr("Definições…")
            shortcut: "Ctrl+,"
            onTriggered: Shell.openWindow("settings")
        }
        PopupMenuItem {
            text: qsTr("Acerca do Nimbra")
            onTriggered: Shell.openWindow("about")
        }
        PopupMenuSeparator {}
        PopupMenuItem {
            text: qsTr("Sair")
            shortcut: "Ctrl+Q"
            onTriggered: Shell.quit()
        }
    }
}
