import QtQuick
import QtQuick.Layouts
import Nimbra.Design
import Nimbra.Models
import Nimbra.Settings

// Where the results go, replacing originals, and the watched folder.
SettingsPage {
    id: page
    objectName: "destinationSettings"

    // Choosing the custom folder without one opens the folder panel, and the choice shows
    // while it is open; cancelling it puts the choice back (SettingsPanel.followDestinationChoice).
    Connections {
        target: AppModel.preferences
        enabled: page.Window.window !== null && page.Window.window.visible
        function onUseCustomFolderChanged() { SettingsPanel.followDestinationChoice() }
    }

    FormSection {
        title: qsTr("Guardar as imagens otimizadas")
        FormRow {
            FormLabel {
                Layout.alignment: Qt.AlignTop
                topPadding: 2
                text: qsTr("Guardar em")
            }
            ColumnLayout {
                Layout.maximumWidth: 300
                spacing: 6
                RadioOption {
                    objectName: "resizedOption"
                    Layout.fillWidth: true
                    text: qsTr("Subpasta “Resized” junto ao original")
                    selected: !AppModel.preferences.useCustomFolder && !SettingsPanel.choosingCustomFolder
                    onClicked: AppModel.preferences.useCustomFolder = false
                }
                RadioOption {
                    objectName: "customFolderOption"
                    Layout.fillWidth: true
                    text: SettingsPanel.customFolderTitle
                    selected: AppModel.preferences.useCustomFolder || SettingsPanel.choosingCustomFolder
                    onClicked: AppModel.preferences.useCustomFolder = true
                }
            }
        }
        FormRow {
            PathText {
                objectName: "customFolderPath"
                visible: text !== ""
                text: SettingsPanel.customFolderPath
            }
            Item { Layout.fillWidth: true; visible: SettingsPanel.customFolderPath === "" }
            FormButton {
                objectName: "chooseFolderButton"
                text: qsTr("Escolher pasta…")
                onClicked: AppModel.chooseFolder()
            }
        }
        FormSwitch {
            objectName: "replaceOriginalsSwitch"
            title: qsTr("Substituir originais")
            explanation: qsTr("Os originais vão para o Lixo; as versões otimizadas ficam no lugar deles.")
            checked: AppModel.preferences.replaceOriginals
            onToggled: (on) => AppModel.preferences.replaceOriginals = on
        }
    }

    FormSection {
        title: qsTr("Pasta vigiada")
        FormRow {
            objectName: "watchingRow"
            visible: SettingsPanel.watchFolderPath !== ""
            FormLabel {
                Layout.fillWidth: false
                text: qsTr("A vigiar")
            }
            PathText {
                objectName: "watchFolderPath"
                horizontalAlignment: Text.AlignRight
                text: SettingsPanel.watchFolderPath
            }
        }
        FormRow {
            visible: SettingsPanel.watchFolderPath !== ""
            Item { Layout.fillWidth: true }
            FormButton {
                objectName: "stopWatchingButton"
                text: qsTr("Deixar de vigiar")
                onClicked: AppModel.preferences.watchFolder = ""
            }
            FormButton {
                objectName: "watchOtherButton"
                text: qsTr("Escolher outra…")
                onClicked: AppModel.chooseWatchFolder()
            }
        }
        FormRow {
            objectName: "notWatchingRow"
            visible: SettingsPanel.watchFolderPath === ""
            SecondaryNote { text: qsTr("As fotografias novas que aparecerem numa pasta são otimizadas automaticamente.") }
            FormButton {
                objectName: "watchFolderButton"
                text: qsTr("Escolher pasta…")
                onClicked: AppModel.chooseWatchFolder()
            }
        }
    }
}
