import QtQuick
import QtQuick.Layouts
import Nimbra.Design
import Nimbra.Models
import Nimbra.Settings

// Where the main window's backdrop photos come from.
SettingsPage {
    objectName: "appearanceSettings"

    FormSection {
        title: qsTr("Fundo da janela")
        FormRow {
            FormLabel {
                Layout.alignment: Qt.AlignTop
                topPadding: 2
                text: qsTr("Fotografias")
            }
            ColumnLayout {
                Layout.maximumWidth: 300
                spacing: 6
                RadioOption {
                    objectName: "landscapesOption"
                    Layout.fillWidth: true
                    text: qsTr("Paisagens incluídas")
                    selected: Wallpapers.source === "landscapes"
                    onClicked: SettingsPanel.chooseBackdropSource("landscapes")
                }
                RadioOption {
                    objectName: "backdropFolderOption"
                    Layout.fillWidth: true
                    text: SettingsPanel.backdropFolderTitle
                    selected: Wallpapers.source === "folder"
                    onClicked: SettingsPanel.chooseBackdropSource("folder")
                }
            }
        }
        FormRow {
            SecondaryNote { text: qsTr("Muda sozinho a cada 5 minutos.") }
            FormButton {
                objectName: "chooseBackdropFolderButton"
                text: qsTr("Escolher pasta…")
                onClicked: Wallpapers.chooseFolder()
            }
            FormButton {
                objectName: "nextBackdropButton"
                text: qsTr("Mudar agora")
                onClicked: Wallpapers.next()
            }
        }
    }
}
