import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QtQuick.Window
import Nimbra.Design
import Nimbra.App

// The open panel: places on the left, the folder's subfolders and photos on the right, and the
// panel's own confirm button. Photos and folders can be chosen together.
Window {
    id: window
    objectName: "chooserWindow"

    title: FileChooser.message
    width: 760
    height: 500
    minimumWidth: 560
    minimumHeight: 360
    modality: Qt.WindowModal
    color: Theme.windowBottom

    onClosing: FileChooser.cancel()
    Connections {
        target: FileChooser
        function onPanelChanged() { if (!FileChooser.active) window.close() }
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.windowTop }
            GradientStop { position: 1; color: Theme.windowBottom }
        }
    }

    Shortcut { sequences: [StandardKey.Cancel]; onActivated: FileChooser.cancel() }
    Shortcut { sequence: "Backspace"; onActivated: FileChooser.goUp() }
    Shortcut { sequences: ["Return", "Enter"]; onActivated: FileChooser.confirm() }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Column {
            // The places.
            Layout.preferredWidth: 190
            Layout.fillHeight: true
            Layout.topMargin: 16
            spacing: 2
            Repeater {
                model: FileChooser.places
                AbstractPlace {
                    required property var modelData
                    width: 190
                    title: modelData.title
                    symbol: modelData.symbol
                    current: FileChooser.folder === modelData.path
                    onClicked: FileChooser.goTo(modelData.path)
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16
            spacing: 12

            Text {
                Layout.fillWidth: true
                text: FileChooser.message
                elide: Text.ElideRight
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Medium
            }

            RowLayout {
                spacing: 8
                GlassButton {
                    objectName: "chooserUpButton"
                    iconOnly: true
                    symbol: "arrow.up"
                    text: qsTr("Pasta acima")
                    tooltip: qsTr("Pasta acima")
                    enabled: FileChooser.canGoUp
                    onClicked: FileChooser.goUp()
                }
                Text {
                    Layout.fillWidth: true
                    text: FileChooser.folder
                    elide: Text.ElideMiddle
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Glass { anchors.fill: parent; radius: 14 }

                ListView {
                    id: list
                    objectName: "chooserList"
                    anchors.fill: parent
                    anchors.margins: 6
                    clip: true
                    model: FileChooser.entries
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}
                    delegate: Rectangle {
                        id: entry
                        required property int index
                        required property string name
                        required property bool isFolder
                        required property bool selected
                        width: list.width - 10
                        height: 30
                        radius: 7
                        color: selected ? Theme.highlight : "transparent"
                        RowLayout {
                            anchors { fill: parent; leftMargin: 10; rightMargin: 10 }
                            spacing: 9
                            Symbol {
                                name: entry.isFolder ? "folder.fill" : "photo"
                                size: 16
                                color: entry.isFolder ? Theme.accent : Theme.secondaryText
                            }
                            Text {
                                Layout.fillWidth: true
                                text: entry.name
                                elide: Text.ElideMiddle
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: (mouse) => FileChooser.select(entry.index,
                                (mouse.modifiers & Qt.ControlModifier) !== 0,
                                (mouse.modifiers & Qt.ShiftModifier) !== 0)
                            onDoubleClicked: FileChooser.activate(entry.index)
                        }
                    }
                }

                Text {
                    anchors.centerIn: parent
                    visible: !FileChooser.loading && list.count === 0
                    text: FileChooser.choosesFiles ? qsTr("Nenhuma fotografia nem pasta aqui")
                                                   : qsTr("Nenhuma pasta aqui")
                    color: Theme.tertiaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }

            RowLayout {
                spacing: 10
                Item { Layout.fillWidth: true }
                GlassButton {
                    objectName: "chooserCancelButton"
                    text: qsTr("Cancelar")
                    onClicked: FileChooser.cancel()
                }
                GlassButton {
                    objectName: "chooserConfirmButton"
                    text: FileChooser.prompt
                    prominent: true
                    tint: Theme.accent
                    enabled: FileChooser.canChoose
                    onClicked: FileChooser.confirm()
                }
            }
        }
    }

    component AbstractPlace: T.AbstractButton {
        id: place
        property string title
        property string symbol
        property bool current: false
        implicitHeight: 30
        leftPadding: 14
        hoverEnabled: true
        Accessible.name: title
        background: Rectangle {
            anchors { fill: parent; leftMargin: 8; rightMargin: 8 }
            radius: 8
            color: place.current ? Qt.rgba(0.42, 0.66, 1.0, 0.3)
                 : place.hovered ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
        }
        contentItem: RowLayout {
            spacing: 8
            Symbol { name: place.symbol; size: 15; color: Theme.secondaryText }
            Text {
                Layout.fillWidth: true
                text: place.title
                elide: Text.ElideRight
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: place.current ? Font.DemiBold : Font.Medium
            }
        }
    }
}
