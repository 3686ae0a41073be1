import QtQuick
import QtQuick.Controls
import Nimbra.Design
import Nimbra.Models
import Nimbra.Main

// The options of the next conversions: a one-line summary that unfolds the options above it.
Column {
    id: bar
    objectName: "bottomBar"
    spacing: 10

    property real unfolded: WindowState.showOptions ? 1 : 0
    Behavior on unfolded { Spring { response: 0.35; dampingFraction: 1.0 } }

    Item {
        // The options slide up from the summary line while fading in.
        width: parent.width
        height: options.implicitHeight * bar.unfolded
        visible: bar.unfolded > 0.001
        clip: bar.unfolded < 0.999
        OptionsPanel {
            id: options
            width: parent.width
            y: parent.height - implicitHeight * (0.6 + 0.4 * bar.unfolded)
            opacity: bar.unfolded
        }
    }

    AbstractButtonArea {
        id: summary
        objectName: "summaryButton"
        width: parent.width
        height: summaryRow.implicitHeight + 8
        accessibleName: MainPanel.summary
        onClicked: WindowState.showOptions = !WindowState.showOptions
        tooltip: WindowState.showOptions ? qsTr("Esconder opções") : qsTr("Modo de compressão e pasta de destino")

        Row {
            id: summaryRow
            anchors.centerIn: parent
            spacing: 6
            opacity: summary.hovered ? 0.8 : 0.5
            Behavior on opacity { NumberAnimation { duration: 120 } }
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "slider.horizontal.3"
                size: 12
                weight: Font.Medium
            }
            Text {
                objectName: "summaryText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, bar.width - 50)
                text: MainPanel.summary
                elide: Text.ElideRight
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Medium
            }
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.up"
                size: 9
                weight: Font.Bold
                rotation: 180 * bar.unfolded
            }
        }
    }
}
