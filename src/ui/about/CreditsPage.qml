import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbra.Design
import Nimbra.Models

// The credits of the included landscape photos: one row per photo with its title, its
// photographer and its licence, and a link to where it was published.
ScrollView {
    id: page
    objectName: "creditsPage"
    contentWidth: availableWidth
    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

    ColumnLayout {
        width: page.availableWidth
        spacing: 14

        PageTitle {
            Layout.topMargin: 24
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.fillWidth: true
            text: qsTr("Fotografias de fundo")
        }

        Text {
            objectName: "creditsNote"
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.fillWidth: true
            text: qsTr("Paisagens incluídas nos pacotes de fundos de ambiente de trabalho do Debian, usadas ao abrigo da licença de cada fotografia.")
            wrapMode: Text.WordWrap
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }

        ColumnLayout {
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 24
            Layout.fillWidth: true
            spacing: 10

            Repeater {
                model: Wallpapers.credits
                delegate: ColumnLayout {
                    id: credit
                    required property var modelData
                    objectName: "creditRow_" + modelData.file
                    Layout.fillWidth: true
                    spacing: 10

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        Layout.bottomMargin: 4
                        spacing: 12

                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                            spacing: 2
                            Text {
                                id: photoTitle
                                Layout.fillWidth: true
                                text: credit.modelData.title
                                elide: Text.ElideRight
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                font.weight: Font.Medium
                            }
                            Text {
                                objectName: "creditAuthor"
                                Layout.fillWidth: true
                                //: %1 is the photographer's name
                                text: qsTr("por %1").arg(credit.modelData.author)
                                elide: Text.ElideRight
                                color: Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                            }
                            Text {
                                // The licence the photo is used under, as its author gave it.
                                objectName: "creditLicense"
                                Layout.fillWidth: true
                                visible: text !== ""
                                text: credit.modelData.license
                                color: Theme.tertiaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 11
                            }
                        }

                        Text {
                            objectName: "creditPageLink"
                            Layout.alignment: Qt.AlignTop
                            // On the first line, level with the photo's title.
                            Layout.topMargin: photoTitle.baselineOffset - baselineOffset
                            visible: credit.modelData.photoURL.toString() !== ""
                            text: credit.modelData.pageLink
                            color: linkHover.hovered ? Qt.lighter(Theme.accent, 1.2) : Theme.accent
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            font.underline: linkHover.hovered
                            Accessible.role: Accessible.Link
                            Accessible.name: text
                            HoverHandler { id: linkHover; cursorShape: Qt.PointingHandCursor }
                            TapHandler { onTapped: Shell.openLink(credit.modelData.photoURL) }
                        }
                    }

                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: Theme.separator
                    }
                }
            }
        }
    }
}
