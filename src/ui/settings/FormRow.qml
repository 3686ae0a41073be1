import QtQuick
import QtQuick.Layouts
import Nimbra.Design

// One row of a FormSection: its parts side by side, vertically centred, usually a label on
// the left and its control on the right. A hairline parts it from the visible row above.
Item {
    id: row

    default property alias content: layout.data
    property real verticalPadding: 9

    width: parent ? parent.width : 0
    implicitHeight: Math.max(42, layout.implicitHeight + 2 * verticalPadding)

    readonly property bool separated: {
        if (!parent)
            return false
        const siblings = parent.children
        for (let i = 0; i < siblings.length; ++i) {
            if (siblings[i] === row)
                return false
            if (siblings[i].visible)
                return true
        }
        return false
    }

    Rectangle {
        visible: row.separated
        x: 14
        width: parent.width - 14
        height: 1
        color: Qt.rgba(1, 1, 1, 0.07)
    }

    RowLayout {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
    }
}
