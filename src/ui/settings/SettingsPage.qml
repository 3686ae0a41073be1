import QtQuick

// The content of one tab: its sections one under the other, as high as they need.
Item {
    default property alias sections: column.data

    implicitHeight: column.implicitHeight + 2 * column.y

    Column {
        id: column
        x: 20
        y: 20
        width: parent.width - 2 * x
        spacing: 18
    }
}
