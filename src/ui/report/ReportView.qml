import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbra.Design
import Nimbra.Models
import Nimbra.Report

// The summary of a finished session: its facts, the saving, the files in three groups that
// fold open and shut, and the buttons that show the results, close and copy the report.
Item {
    id: view
    objectName: "reportView"

    // The SessionReport on show.
    property var report
    signal close()

    // The sheet is of one size.
    implicitWidth: 460
    implicitHeight: 640
    Layout.minimumWidth: implicitWidth
    Layout.maximumWidth: implicitWidth
    Layout.minimumHeight: implicitHeight
    Layout.maximumHeight: implicitHeight

    ReportPanel {
        id: panel
        report: view.report
        expandedSections: WindowState.expandedSections
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 28
        spacing: 0

        Text {
            objectName: "reportTitle"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Layout.fillWidth: true
            Layout.bottomMargin: 18
            text: panel.title
            elide: Text.ElideRight
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 22
            font.weight: Font.DemiBold
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 11

            InfoRow {
                Layout.fillWidth: true
                label: qsTr("Guardar como")
                ValueText { objectName: "modeValue"; text: panel.modeLabel }
            }
            InfoRow {
                Layout.fillWidth: true
                label: qsTr("Guardado em")
                LinkButton {
                    objectName: "folderLink"
                    text: panel.folderLabel
                    tooltip: panel.folderPaths
                    onClicked: AppModel.openReportFolders()
                }
            }
            InfoRow {
                Layout.fillWidth: true
                label: qsTr("Fotos")
                ValueText { objectName: "photoCount"; text: panel.photoCount }
            }
            InfoRow {
                Layout.fillWidth: true
                label: qsTr("Antes")
                ValueText { objectName: "beforeValue"; text: panel.beforeText; fixed: true }
            }
            InfoRow {
                Layout.fillWidth: true
                label: qsTr("Depois")
                ValueText { objectName: "afterValue"; text: panel.afterText; fixed: true }
            }
        }

        Divider {
            Layout.topMargin: 16
            Layout.bottomMargin: 16
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Text {
                Layout.alignment: Qt.AlignBaseline
                text: qsTr("Poupança")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "savedValue"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Layout.alignment: Qt.AlignBaseline
                text: panel.savedText
                color: Theme.text
                font.family: Shell.fixedFont.family
                font.pixelSize: 22
                font.weight: Font.DemiBold
            }
            Text {
                Layout.alignment: Qt.AlignBaseline
                text: "·"
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 17
            }
            Text {
                objectName: "savedPercent"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Layout.alignment: Qt.AlignBaseline
                text: panel.percentText
                color: Theme.green
                font.family: Shell.fixedFont.family
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
        }

        Divider {
            Layout.topMargin: 16
        }

        ListView {
            id: files
            objectName: "reportFiles"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            reuseItems: true
            model: panel.rows
            footer: Item { height: 14 }
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Ficheiros")
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            // A heading has 14 points above it, a file 10; files are indented by 4.
            delegate: Item {
                id: row

                required property string kind
                required property string section
                required property string title
                required property int count
                required property bool expanded
                required property string name
                required property string detail
                required property bool isError
                required property string technical

                readonly property bool isGroup: kind === "group"

                width: ListView.view.width
                height: isGroup ? 14 + heading.implicitHeight : 10 + line.implicitHeight

                FileSection {
                    id: heading
                    visible: row.isGroup
                    y: 14
                    width: parent.width
                    title: row.title
                    count: row.count
                    expanded: row.expanded
                    onClicked: WindowState.expandedSections = panel.toggled(row.section)
                }
                FileLine {
                    id: line
                    visible: !row.isGroup
                    x: 4
                    y: 10
                    width: parent.width - 4
                    name: row.name
                    detail: row.detail
                    isError: row.isError
                    technical: row.technical
                }
            }

            add: Transition {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250 }
            }
            remove: Transition {
                NumberAnimation { property: "opacity"; to: 0; duration: 150 }
            }
            displaced: Transition {
                Spring { property: "y"; response: 0.5; dampingFraction: 1.0; epsilon: 0.25 }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 10

            GlassButton {
                objectName: "showFilesButton"
                implicitHeight: 34
                text: qsTr("Mostrar ficheiros")
                enabled: panel.hasResults
                onClicked: AppModel.revealReportResults()
            }
            GlassButton {
                objectName: "closeReportButton"
                implicitHeight: 34
                text: qsTr("Fechar")
                prominent: true
                tint: Theme.accent
                onClicked: view.close()
            }
            Item { Layout.fillWidth: true }
            LinkButton {
                objectName: "copyDetailsButton"
                text: qsTr("Copiar detalhes")
                fontWeight: Font.Medium
                onClicked: Shell.copyText(panel.plainText)
            }
        }
    }
}
