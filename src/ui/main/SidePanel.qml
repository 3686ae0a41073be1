import QtQuick
import QtQuick.Layouts
import Nimbra.Design
import Nimbra.Models

// Everything the user works with, in one column at the window's trailing edge: the wordmark,
// the start panel or the progress panel with the list, the encoder warning, the reprocess
// button and the options.
Item {
    id: panel
    objectName: "sidePanel"

    ColumnLayout {
        anchors { fill: parent; leftMargin: 24; rightMargin: 24; bottomMargin: 22 }
        spacing: 0

        RowLayout {
            Layout.topMargin: 14
            Layout.fillWidth: true
            spacing: 5
            PrimaryMenuButton { Layout.alignment: Qt.AlignVCenter }
            Item { Layout.fillWidth: true }
            Wordmark { Layout.alignment: Qt.AlignVCenter }
        }

        SessionArea {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }

        EncoderMissingBanner {
            Layout.topMargin: 12
            Layout.fillWidth: true
            visible: !AppModel.encoderAvailable
        }

        Appearing {
            Layout.fillWidth: true
            shown: AppModel.canReprocess
            gap: 14
            fromScale: 0.9
            ReprocessButton { width: parent.width }
        }

        BottomBar {
            Layout.topMargin: 18
            Layout.fillWidth: true
        }
    }
}
