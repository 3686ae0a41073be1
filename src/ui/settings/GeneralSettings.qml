import QtQuick
import QtQuick.Layouts
import Nimbra.Design
import Nimbra.Models
import Nimbra.Settings

// The interface language, what happens around a conversion, and the saving so far.
SettingsPage {
    objectName: "generalSettings"

    FormSection {
        FormRow {
            FormLabel { text: qsTr("Idioma") }
            PopUpPicker {
                objectName: "languageChoice"
                Accessible.name: qsTr("Idioma")
                options: LanguageSetting.choices.map(raw => ({ value: raw, title: LanguageSetting.title(raw) }))
                current: LanguageSetting.choice
                onPicked: (value) => LanguageSetting.choice = value
            }
        }
        FormRow {
            objectName: "restartRow"
            visible: LanguageSetting.needsRestart
            SecondaryNote { text: qsTr("O novo idioma é aplicado quando o Nimbra reabrir.") }
            FormButton {
                objectName: "relaunchButton"
                text: qsTr("Reabrir agora")
                prominent: true
                tint: Theme.accent
                onClicked: LanguageSetting.relaunch()
            }
        }
    }

    FormSection {
        title: qsTr("Ao converter")
        FormSwitch {
            objectName: "notifySwitch"
            title: qsTr("Notificar quando terminar (com a app em segundo plano)")
            checked: AppModel.preferences.notifyWhenDone
            onToggled: (on) => AppModel.preferences.notifyWhenDone = on
        }
        FormSwitch {
            objectName: "launcherProgressSwitch"
            title: qsTr("Mostrar o progresso no ícone do lançador")
            checked: AppModel.preferences.dockProgress
            onToggled: (on) => AppModel.preferences.dockProgress = on
        }
    }

    FormSection {
        FormRow {
            FormLabel { text: qsTr("Total poupado") }
            Text {
                objectName: "savedTotal"
                text: SettingsPanel.savedTotal
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }
    }
}
