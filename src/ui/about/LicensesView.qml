import QtQuick
import QtQuick.Controls
import Nimbra.Design
import Nimbra.Models
import Nimbra.About

// The notices window's content: the list of credits and open-source components on the left,
// the selected one's page beside it.
SplitView {
    id: view
    objectName: "licensesView"

    orientation: Qt.Horizontal

    handle: Rectangle {
        implicitWidth: 1
        color: Theme.separator
    }

    Rectangle {
        objectName: "licensesSidebar"
        SplitView.minimumWidth: 200
        SplitView.preferredWidth: 240
        color: Qt.rgba(1, 1, 1, 0.045)

        ListView {
            id: list
            objectName: "licensesList"
            anchors { fill: parent; margins: 10 }
            clip: true
            focus: true
            boundsBehavior: Flickable.StopAtBounds
            model: LicensesModel
            currentIndex: LicensesModel.rowOf(LicensesModel.selection)
            ScrollBar.vertical: ScrollBar {}

            section.property: "isCredits"
            section.criteria: ViewSection.FullString
            section.delegate: Text {
                required property string section
                width: ListView.view.width
                topPadding: section === "true" ? 4 : 14
                bottomPadding: 4
                leftPadding: 8
                text: section === "true" ? qsTr("Créditos") : qsTr("Componentes de código aberto")
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }

            delegate: Rectangle {
                id: row
                required property string entryId
                required property string title
                required property bool isCredits
                objectName: "licensesRow_" + entryId
                readonly property bool selected: LicensesModel.selection === entryId
                width: ListView.view.width
                height: 28
                radius: 6
                color: selected ? Theme.highlight : rowHover.hovered ? Qt.rgba(1, 1, 1, 0.06) : "transparent"

                Row {
                    anchors { left: parent.left; leftMargin: 8; right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                    spacing: 7
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: row.isCredits ? "photo.on.rectangle" : "doc.plaintext"
                        size: 15
                        color: row.selected ? Theme.text : Theme.accent
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 22
                        text: row.title
                        elide: Text.ElideRight
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                }
                HoverHandler { id: rowHover }
                TapHandler {
                    onTapped: {
                        LicensesModel.selection = row.entryId
                        list.forceActiveFocus()
                    }
                }
            }

            // The arrow keys move the selection along the list.
            Keys.onUpPressed: select(currentIndex - 1)
            Keys.onDownPressed: select(currentIndex + 1)
            function select(row) {
                const id = LicensesModel.idAt(row)
                if (id !== "")
                    LicensesModel.selection = id
            }
        }
    }

    Item {
        objectName: "licensesDetail"
        SplitView.fillWidth: true

        Column {
            objectName: "licensesPlaceholder"
            anchors.centerIn: parent
            visible: LicensesModel.page === ""
            spacing: 10
            Symbol {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "doc.text"
                size: 40
                color: Theme.secondaryText
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Escolha um item")
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
        }

        Loader {
            anchors.fill: parent
            sourceComponent: LicensesModel.page === "credits" ? creditsPage
                           : LicensesModel.page === "notice" ? noticePage : null
        }
        Component {
            id: creditsPage
            CreditsPage {}
        }
        Component {
            id: noticePage
            // Made anew for each notice, which reads its text afresh.
            NoticePage { entryId: LicensesModel.selection }
        }
    }
}
