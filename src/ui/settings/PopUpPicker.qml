import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Nimbra.Design

// A pop-up picker: a small button that shows the current option's title and opens a menu of
// every option, the current one marked. `options` is a list of { value, title }; picking one
// emits `picked` and leaves the assignment to the model.
T.AbstractButton {
    id: picker

    property var options: []
    property var current
    signal picked(var value)

    readonly property string currentTitle: {
        for (let i = 0; i < options.length; ++i) {
            if (options[i].value === current)
                return options[i].title
        }
        return ""
    }

    text: currentTitle
    implicitHeight: 28
    implicitWidth: Math.min(260, label.implicitWidth + 42)
    Layout.maximumWidth: implicitWidth
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.ComboBox

    onClicked: menu.popup(picker, 0, picker.height + 4)

    contentItem: RowLayout {
        spacing: 6
        Text {
            id: label
            Layout.leftMargin: 12
            Layout.fillWidth: true
            text: picker.currentTitle
            elide: Text.ElideRight
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
        Symbol {
            Layout.rightMargin: 10
            name: "chevron.up.chevron.down"
            size: 10
            color: Qt.rgba(1, 1, 1, 0.6)
        }
    }

    background: Rectangle {
        radius: 7
        color: picker.down ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(1, 1, 1, picker.hovered ? 0.15 : 0.1)
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.16)
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: 10
            color: "transparent"
            border.width: 2
            border.color: Theme.accent
            visible: picker.visualFocus
        }
    }

    PopupMenu {
        id: menu
        objectName: picker.objectName + "Menu"
        Instantiator {
            model: picker.options
            delegate: PopupMenuItem {
                required property var modelData
                objectName: picker.objectName + "_" + modelData.value
                text: modelData.title
                marked: modelData.value === picker.current
                onTriggered: picker.picked(modelData.value)
            }
            onObjectAdded: (index, entry) => menu.insertItem(index, entry)
            onObjectRemoved: (index, entry) => menu.removeItem(entry)
        }
    }
}
