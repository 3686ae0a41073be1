import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Nimbra.Design

// The heading of a group of files: a chevron, the title and the count. Clicking it folds the
// group or opens it.
T.AbstractButton {
    id: section
    objectName: "fileSection"

    property string title
    property int count
    property bool expanded

    implicitHeight: label.implicitHeight
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.name: title + ", " + count
    Accessible.role: Accessible.Button

    contentItem: RowLayout {
        id: label
        spacing: 8
        Symbol {
            Layout.alignment: Qt.AlignVCenter
            name: "chevron.down"
            size: 11
            color: Theme.secondaryText
            rotation: section.expanded ? 0 : -90
            Behavior on rotation {
                Spring { response: 0.5; dampingFraction: 1.0; epsilon: 0.25 }
            }
        }
        Text {
            objectName: "sectionTitle"
            Layout.alignment: Qt.AlignVCenter
            text: section.title
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "sectionCount"
            Layout.alignment: Qt.AlignVCenter
            text: section.count
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
        Item { Layout.fillWidth: true }
    }
}
