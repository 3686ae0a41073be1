import QtQuick
import QtQuick.Templates as T
import Nimbra.Design

// Two choices side by side on a glass capsule; the chosen one stands out. `firstChosen` tells
// which is chosen, `chose(first)` that a person picked one.
Item {
    id: picker

    property string firstLabel
    property string secondLabel
    property bool firstChosen: true
    property string firstName
    property string secondName
    signal chose(bool first)

    implicitWidth: row.implicitWidth + 4
    implicitHeight: 28

    component Segment: T.AbstractButton {
        id: segment

        property bool first
        readonly property bool chosen: first === picker.firstChosen

        hoverEnabled: true
        focusPolicy: Qt.TabFocus
        implicitWidth: label.implicitWidth + 28
        implicitHeight: picker.height - 4
        Accessible.name: text
        Accessible.role: Accessible.RadioButton
        Accessible.checked: chosen

        onClicked: picker.chose(first)

        background: Rectangle {
            radius: height / 2
            color: segment.chosen ? Qt.rgba(1, 1, 1, 0.22)
                                  : Qt.rgba(1, 1, 1, segment.hovered ? 0.06 : 0)
            border.width: segment.visualFocus ? 2 : 0
            border.color: Theme.accent
        }
        contentItem: Text {
            id: label
            text: segment.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: segment.chosen ? Font.DemiBold : Font.Medium
        }
    }

    Glass {
        anchors.fill: parent
        radius: height / 2
    }

    Row {
        id: row
        anchors.centerIn: parent
        Segment {
            objectName: picker.firstName
            first: true
            text: picker.firstLabel
        }
        Segment {
            objectName: picker.secondName
            first: false
            text: picker.secondLabel
        }
    }
}
