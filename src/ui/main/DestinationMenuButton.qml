import QtQuick
import Nimbra.Design
import Nimbra.Models
import Nimbra.Main

// Where the results go, replacing originals, maximum effort and the watched folder.
MenuButton {
    objectName: "destinationMenuButton"
    symbol: "folder"
    text: MainPanel.destinationMenuLabel
    tooltip: qsTr("Onde guardar as imagens otimizadas")

    menu: PopupMenu {
        objectName: "destinationMenu"
        PopupMenuLabel { text: qsTr("Guardar em") }
        PopupMenuItem {
            objectName: "resizedEntry"
            text: qsTr("Subpasta “Resized” junto ao original")
            marked: !AppModel.preferences.useCustomFolder
            onTriggered: AppModel.preferences.useCustomFolder = false
        }
        PopupMenuItem {
            objectName: "customFolderEntry"
            visible: MainPanel.customFolderPath !== ""
            text: MainPanel.customFolderPath
            marked: AppModel.preferences.useCustomFolder
            onTriggered: AppModel.preferences.useCustomFolder = true
        }
        PopupMenuSeparator {}
        PopupMenuItem {
            objectName: "chooseFolderEntry"
            text: qsTr("Escolher pasta…")
            onTriggered: AppModel.chooseFolder()
        }
        PopupMenuSeparator {}
        PopupMenuItem {
            objectName: "replaceOriginalsEntry"
            text: qsTr("Substituir originais (vão para o Lixo)")
            marked: AppModel.preferences.replaceOriginals
            onTriggered: AppModel.preferences.replaceOriginals = !AppModel.preferences.replaceOriginals
        }
        PopupMenuItem {
            objectName: "maxEffortEntry"
            text: qsTr("Compressão máxima (mais lento)")
            marked: AppModel.preferences.maxEffort
            onTriggered: AppModel.preferences.maxEffort = !AppModel.preferences.maxEffort
        }
        PopupMenuSeparator {}
        PopupMenuLabel {
            objectName: "watchingEntry"
            visible: MainPanel.watchingLabel !== ""
            text: MainPanel.watchingLabel
        }
        PopupMenuItem {
            objectName: "stopWatchingEntry"
            visible: MainPanel.watchingLabel !== ""
            text: qsTr("Deixar de vigiar")
            onTriggered: AppModel.preferences.watchFolder = ""
        }
        PopupMenuItem {
            objectName: "watchEntry"
            text: MainPanel.watchingLabel !== "" ? qsTr("Vigiar outra pasta…") : qsTr("Vigiar uma pasta…")
            onTriggered: AppModel.chooseWatchFolder()
        }
    }
}
