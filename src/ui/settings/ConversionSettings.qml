import QtQuick
import Nimbra.Design
import Nimbra.Models
import Nimbra.Main
import Nimbra.Settings

// The compression mode with its description, the size limit and the encoder's effort.
SettingsPage {
    objectName: "conversionSettings"

    FormSection {
        FormRow {
            FormLabel { text: qsTr("Modo") }
            PopUpPicker {
                objectName: "modeChoice"
                Accessible.name: qsTr("Modo")
                options: MainPanel.modes
                current: AppModel.preferences.mode
                onPicked: (value) => AppModel.preferences.mode = value
            }
        }
        FormRow {
            SecondaryNote {
                objectName: "modeSubtitle"
                text: MainPanel.modeSubtitle
            }
        }
    }

    FormSection {
        FormRow {
            FormLabel { text: qsTr("Tamanho máximo") }
            PopUpPicker {
                objectName: "sizeChoice"
                Accessible.name: qsTr("Tamanho máximo")
                options: MainPanel.sizes
                current: AppModel.preferences.maxSize
                onPicked: (value) => AppModel.preferences.maxSize = value
            }
        }
        FormSwitch {
            objectName: "maxEffortSwitch"
            title: qsTr("Compressão máxima")
            explanation: qsTr("Ficheiros um pouco mais pequenos, conversão mais lenta.")
            checked: AppModel.preferences.maxEffort
            onToggled: (on) => AppModel.preferences.maxEffort = on
        }
    }
}
