import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QtQuick.Window
import Nimbra.Design
import Nimbra.App

// The open panel: the places on the left (home, the user folders, bookmarks, drives, cameras and
// shares), the folder's subfolders and photos on the right with a small picture and the size of
// each photo, a path field, and the panel's own confirm button. Photos and folders can be chosen
// together. Everything works from the keyboard as in a file manager.
Window {
    id: window
    objectName: "chooserWindow"

    title: FileChooser.message
    width: 820
    height: 540
    minimumWidth: 600
    minimumHeight: 400
    modality: Qt.WindowModal
    color: Theme.windowBottom

    onClosing: FileChooser.cancel()
    onVisibleChanged: if (visible) list.forceActiveFocus()
    Connections {
        target: FileChooser
        function onPanelChanged() {
            if (!FileChooser.active) window.close()
            pathField.close()
            newFolder.visible = false
        }
        function onSelectionChanged() {
            if (FileChooser.currentRow >= 0) list.positionViewAtIndex(FileChooser.currentRow, ListView.Contain)
        }
        function onFolderChanged() {
            if (FileChooser.loading) list.positionViewAtBeginning()
        }
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.windowTop }
            GradientStop { position: 1; color: Theme.windowBottom }
        }
    }

    Shortcut {
        sequences: [StandardKey.Cancel]
        enabled: !pathField.visible && !newFolder.visible
        onActivated: FileChooser.cancel()
    }
    Shortcut { sequence: "Alt+Up"; onActivated: FileChooser.goUp() }
    Shortcut { sequence: "Ctrl+L"; onActivated: pathField.open("") }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            // The places.
            Layout.preferredWidth: 206
            Layout.fillHeight: true
            color: Qt.rgba(0, 0, 0, 0.16)
            Rectangle { anchors.right: parent.right; width: 1; height: parent.height; color: Theme.separator; opacity: 0.5 }

            ListView {
                id: places
                objectName: "chooserPlaces"
                anchors.fill: parent
                anchors.topMargin: 14
                anchors.bottomMargin: 14
                clip: true
                model: FileChooser.places
                boundsBehavior: Flickable.StopAtBounds
                activeFocusOnTab: true
                keyNavigationEnabled: true
                highlightFollowsCurrentItem: false
                ScrollBar.vertical: ScrollBar {}
                Keys.onReturnPressed: if (currentItem) currentItem.clicked()
                Keys.onEnterPressed: if (currentItem) currentItem.clicked()
                Keys.onSpacePressed: if (currentItem) currentItem.clicked()
                section.property: "section"
                section.delegate: Text {
                    required property string section
                    width: ListView.view.width
                    visible: section !== ""
                    height: visible ? implicitHeight : 0
                    leftPadding: 22
                    topPadding: 14
                    bottomPadding: 4
                    text: section
                    elide: Text.ElideRight
                    color: Theme.tertiaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                }
                delegate: AbstractPlace {
                    required property int index
                    required property string title
                    required property string path
                    required property string symbol
                    objectName: "chooserPlace"
                    width: ListView.view.width
                    text: title
                    symbolName: symbol
                    current: FileChooser.folder === path
                    keyboardFocus: places.activeFocus && ListView.isCurrentItem
                    onClicked: {
                        places.currentIndex = index
                        FileChooser.goTo(path)
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16
            spacing: 10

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
                    tooltip: qsTr("Pasta acima (Alt+↑)")
                    enabled: FileChooser.canGoUp
                    onClicked: FileChooser.goUp()
                }
                Item {
                    // Where the panel is: the folder's path, or the field to type another.
                    Layout.fillWidth: true
                    Layout.preferredHeight: 32

                    T.AbstractButton {
                        id: location
                        objectName: "chooserLocation"
                        anchors.fill: parent
                        visible: !pathField.visible
                        hoverEnabled: true
                        focusPolicy: Qt.NoFocus
                        text: FileChooser.folder
                        //: %1 is the path of the folder the panel shows
                        Accessible.name: qsTr("Pasta: %1").arg(FileChooser.folder)
                        Accessible.description: qsTr("Escrever um caminho (Ctrl+L)")
                        onClicked: pathField.open("")
                        background: Rectangle {
                            radius: 8
                            color: Qt.rgba(1, 1, 1, location.hovered ? 0.08 : 0.05)
                            border.width: 1
                            border.color: Qt.rgba(1, 1, 1, 0.08)
                        }
                        contentItem: RowLayout {
                            spacing: 8
                            Text {
                                Layout.fillWidth: true
                                Layout.leftMargin: 11
                                text: FileChooser.folder
                                elide: Text.ElideMiddle
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                            }
                            Symbol {
                                Layout.rightMargin: 10
                                name: "pencil"
                                size: 13
                                color: Theme.secondaryText
                                opacity: location.hovered ? 1 : 0.6
                            }
                        }
                    }

                    ChooserField {
                        id: pathField
                        objectName: "chooserPathField"
                        anchors.fill: parent
                        placeholderText: qsTr("Caminho de uma pasta ou fotografia")
                        Accessible.name: qsTr("Caminho")
                        // Opens the field with `typed`, or with the folder on show, selected, so
                        // that typing replaces it.
                        function open(typed) {
                            failed = false
                            visible = true
                            text = typed !== "" ? typed : FileChooser.folder
                            forceActiveFocus()
                            if (typed === "") selectAll()
                            else cursorPosition = text.length
                        }
                        function close() {
                            if (!visible) return
                            visible = false
                            list.forceActiveFocus()
                        }
                        onAccepted: {
                            if (FileChooser.openPath(text)) close()
                            else failed = true
                        }
                        onActiveFocusChanged: if (!activeFocus) visible = false
                        Keys.onEscapePressed: close()
                        Keys.onTabPressed: text = FileChooser.complete(text)
                    }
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
                    focus: true
                    activeFocusOnTab: true
                    keyNavigationEnabled: false
                    boundsBehavior: Flickable.StopAtBounds
                    cacheBuffer: 360
                    ScrollBar.vertical: ScrollBar {}
                    Accessible.role: Accessible.List
                    Accessible.name: FileChooser.folderName

                    readonly property int rowHeight: 36

                    Keys.onPressed: (event) => {
                        const shift = (event.modifiers & Qt.ShiftModifier) !== 0
                        const ctrl = (event.modifiers & Qt.ControlModifier) !== 0
                        const alt = (event.modifiers & Qt.AltModifier) !== 0
                        const row = FileChooser.currentRow
                        const page = Math.max(1, Math.floor(list.height / list.rowHeight) - 1)
                        if (event.key === Qt.Key_Down) {
                            FileChooser.moveCurrent(row < 0 ? 0 : row + 1, shift, ctrl)
                        } else if (event.key === Qt.Key_Up && !alt) {
                            FileChooser.moveCurrent(row < 0 ? 0 : row - 1, shift, ctrl)
                        } else if (event.key === Qt.Key_PageDown) {
                            FileChooser.moveCurrent(row + page, shift, ctrl)
                        } else if (event.key === Qt.Key_PageUp) {
                            FileChooser.moveCurrent(row - page, shift, ctrl)
                        } else if (event.key === Qt.Key_Home) {
                            FileChooser.moveCurrent(0, shift, ctrl)
                        } else if (event.key === Qt.Key_End) {
                            FileChooser.moveCurrent(list.count - 1, shift, ctrl)
                        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                            FileChooser.activateCurrent()
                        } else if (event.key === Qt.Key_Backspace) {
                            FileChooser.goUp()
                        } else if (event.key === Qt.Key_Space) {
                            if (ctrl) FileChooser.toggleCurrent()
                            else if (row >= 0) FileChooser.select(row)
                        } else if (event.key === Qt.Key_A && ctrl) {
                            FileChooser.selectAll()
                        } else if (event.text === "/" || event.text === "~") {
                            pathField.open(event.text)
                        } else if (event.text.length === 1 && event.text > " " && !ctrl && !alt) {
                            FileChooser.typeAhead(event.text)
                        } else {
                            event.accepted = false
                            return
                        }
                        event.accepted = true
                    }

                    delegate: Rectangle {
                        id: entry
                        objectName: "chooserEntry"
                        required property int index
                        required property string name
                        required property bool isFolder
                        required property string size
                        required property string preview
                        required property bool selected
                        required property bool current
                        width: list.width - 10
                        height: list.rowHeight
                        radius: 8
                        color: selected ? Theme.highlight
                             : pointer.containsMouse ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
                        border.width: current && list.activeFocus ? 1.5 : 0
                        border.color: selected ? Qt.rgba(1, 1, 1, 0.7) : Theme.accent
                        Accessible.role: Accessible.ListItem
                        //: %1 is the name of a folder in the list
                        Accessible.name: isFolder ? qsTr("Pasta %1").arg(name) : name + ", " + size
                        Accessible.selectable: true
                        Accessible.selected: selected

                        RowLayout {
                            anchors { fill: parent; leftMargin: 8; rightMargin: 12 }
                            spacing: 10
                            Item {
                                implicitWidth: 26
                                implicitHeight: 26
                                Symbol {
                                    anchors.centerIn: parent
                                    visible: entry.isFolder || picture.status !== Image.Ready
                                    name: entry.isFolder ? "folder.fill" : "photo"
                                    size: entry.isFolder ? 20 : 17
                                    color: entry.isFolder ? (entry.selected ? Theme.text : Theme.accent)
                                                          : Theme.secondaryText
                                }
                                Image {
                                    id: picture
                                    anchors.fill: parent
                                    visible: status === Image.Ready
                                    source: entry.preview
                                    sourceSize: Qt.size(52, 52)
                                    asynchronous: true
                                    smooth: true
                                    mipmap: true
                                }
                            }
                            Text {
                                Layout.fillWidth: true
                                text: entry.name
                                elide: Text.ElideMiddle
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                            }
                            Text {
                                Layout.preferredWidth: 76
                                horizontalAlignment: Text.AlignRight
                                text: entry.size
                                color: entry.selected ? Qt.rgba(1, 1, 1, 0.85) : Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                            }
                        }
                        MouseArea {
                            id: pointer
                            anchors.fill: parent
                            hoverEnabled: true
                            onPressed: list.forceActiveFocus()
                            onClicked: (mouse) => FileChooser.select(entry.index,
                                (mouse.modifiers & Qt.ControlModifier) !== 0,
                                (mouse.modifiers & Qt.ShiftModifier) !== 0)
                            onDoubleClicked: FileChooser.activate(entry.index)
                        }
                    }
                }

                Text {
                    objectName: "chooserEmptyNote"
                    anchors.centerIn: parent
                    width: parent.width - 40
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    visible: !FileChooser.loading && list.count === 0
                    text: FileChooser.problem !== "" ? FileChooser.problem
                        : FileChooser.choosesFiles ? qsTr("Nenhuma fotografia nem pasta aqui")
                        : qsTr("Nenhuma pasta aqui")
                    color: Theme.tertiaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }

            RowLayout {
                spacing: 10
                GlassButton {
                    objectName: "chooserNewFolderButton"
                    visible: FileChooser.canCreateFolders && !newFolder.visible
                    symbol: "plus"
                    text: qsTr("Nova pasta")
                    onClicked: newFolder.open()
                }
                ChooserField {
                    id: newFolder
                    objectName: "chooserNewFolderField"
                    Layout.preferredWidth: 200
                    Layout.preferredHeight: 32
                    placeholderText: qsTr("Nome da nova pasta")
                    Accessible.name: qsTr("Nome da nova pasta")
                    function open() {
                        failed = false
                        text = ""
                        visible = true
                        forceActiveFocus()
                    }
                    function close() {
                        visible = false
                        list.forceActiveFocus()
                    }
                    onAccepted: {
                        problem.text = FileChooser.createFolder(text)
                        if (problem.text === "") close()
                        else failed = true
                    }
                    onActiveFocusChanged: if (!activeFocus) visible = false
                    Keys.onEscapePressed: close()
                }
                Text {
                    id: problem
                    objectName: "chooserNewFolderProblem"
                    Layout.fillWidth: true
                    visible: newFolder.visible && newFolder.failed
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: Theme.orange
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
                Item { Layout.fillWidth: true; visible: !problem.visible }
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

    // A text field on the panel's dark glass; `failed` marks what was typed as not usable.
    component ChooserField: TextField {
        property bool failed: false
        visible: false
        leftPadding: 11
        rightPadding: 11
        color: Theme.text
        selectionColor: Theme.highlight
        selectedTextColor: Theme.text
        placeholderTextColor: Theme.tertiaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        background: Rectangle {
            radius: 8
            color: Qt.rgba(0, 0, 0, 0.25)
            border.width: parent.failed ? 1.5 : 1
            border.color: parent.failed ? Theme.orange : Theme.accent
        }
        onTextEdited: failed = false
    }

    component AbstractPlace: T.AbstractButton {
        id: place
        property string symbolName
        property bool current: false
        property bool keyboardFocus: false
        implicitHeight: 30
        leftPadding: 22
        rightPadding: 14
        hoverEnabled: true
        focusPolicy: Qt.NoFocus
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: current
        background: Rectangle {
            anchors { fill: parent; leftMargin: 8; rightMargin: 8 }
            radius: 8
            color: place.current ? Qt.rgba(0.42, 0.66, 1.0, 0.3)
                 : place.hovered ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
            border.width: place.keyboardFocus ? 1.5 : 0
            border.color: Theme.accent
        }
        contentItem: RowLayout {
            spacing: 9
            Symbol { name: place.symbolName; size: 15; color: place.current ? Theme.text : Theme.secondaryText }
            Text {
                Layout.fillWidth: true
                text: place.text
                elide: Text.ElideRight
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: place.current ? Font.DemiBold : Font.Medium
            }
        }
    }
}
