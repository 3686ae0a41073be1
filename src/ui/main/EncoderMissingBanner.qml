import QtQuick
import QtQuick.Layouts
import Nimbra.Design
import Nimbra.Models

// Shown when the JPEG XL encoder is missing: how to install it, with a button that copies the
// command.
Item {
    id: banner
    objectName: "encoderMissingBanner"

    property string command: "sudo apt install libjxl-tools"

    implicitHeight: row.implicitHeight + 28

    Glass {
        anchors.fill: parent
        radius: 18
        tint: Theme.orange
        tintOpacity: 0.25
    }

    RowLayout {
        id: row
        anchors { fill: parent; margins: 14 }
        spacing: 12

        Symbol {
            Layout.alignment: Qt.AlignVCenter
            name: "exclamationmark.triangle.fill"
            size: 17
            color: Theme.orange
        }
        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            Text {
                width: parent.width
                text: qsTr("Falta o codificador JPEG XL")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                elide: Text.ElideRight
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            TextEdit {
                objectName: "installCommand"
                width: parent.width
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                // The command never breaks across lines (no-break spaces); copying uses the
                // button.
                //: %1 is the command that installs the encoder
                text: qsTr("Instale no Terminal: %1").arg(banner.command.replace(/ /g, "\u00a0"))
                color: Theme.secondaryText
                selectionColor: Theme.highlight
                font.family: Shell.fixedFont.family
                font.pixelSize: 12
            }
        }
        GlassButton {
            objectName: "copyCommandButton"
            Layout.alignment: Qt.AlignVCenter
            // Narrow enough for the install command to keep to one line beside it.
            leftPadding: 12
            rightPadding: 12
            text: qsTr("Copiar")
            onClicked: Shell.copyText(banner.command)
        }
    }
}
