import QtQuick
import QtQuick.Layouts
import Nimbra.Design
import Nimbra.Models
import Nimbra.Main

// The start panel while the list is empty; the progress panel, the toolbar and the list once
// it holds a photo. The two give way to each other with a spring.
Item {
    id: area

    property real busy: MainPanel.hasItems ? 1 : 0
    Behavior on busy { Spring { response: 0.45; dampingFraction: 1.0 } }

    HeroDrop {
        id: hero
        anchors.centerIn: parent
        // Centred in the free height, with at least 12 points above and below.
        anchors.verticalCenterOffset: 0
        opacity: 1 - area.busy
        scale: 0.96 + 0.04 * (1 - area.busy)
        visible: opacity > 0.001
        enabled: !MainPanel.hasItems
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        visible: area.busy > 0.001
        enabled: MainPanel.hasItems

        ProgressHero {
            Layout.topMargin: 18
            Layout.bottomMargin: 20
            Layout.alignment: Qt.AlignHCenter
            opacity: area.busy
            scale: 0.9 + 0.1 * area.busy
        }

        ListToolbar {
            Layout.bottomMargin: 8
            Layout.fillWidth: true
            opacity: area.busy
        }

        ItemsCard {
            Layout.fillWidth: true
            Layout.fillHeight: true
            opacity: area.busy
            transform: Translate { y: (1 - area.busy) * 120 }
        }
    }
}
