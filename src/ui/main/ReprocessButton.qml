import QtQuick
import Nimbra.Design
import Nimbra.Models
import Nimbra.Main

// Converts the whole list again after the mode or the size changed.
GlassButton {
    objectName: "reprocessButton"
    implicitHeight: 44
    prominent: true
    tint: Theme.accent
    symbol: "arrow.clockwise"
    symbolSize: 15
    text: MainPanel.reprocessLabel
    fontSize: 14
    tooltip: qsTr("Converte de novo todas as fotografias e substitui os ficheiros criados antes")
    onClicked: AppModel.reprocess()
}
