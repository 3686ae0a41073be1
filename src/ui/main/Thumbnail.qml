import QtQuick
import Nimbra.Design

// A photo's preview in its rounded 40-point frame, or the photo symbol until there is one.
Item {
    id: thumbnail

    property string itemId
    property bool ready: false

    implicitWidth: 40
    implicitHeight: 40

    Rectangle {
        anchors.fill: parent
        radius: 11
        color: Qt.rgba(1, 1, 1, 0.08)
    }

    Symbol {
        anchors.centerIn: parent
        visible: preview.status !== Image.Ready
        name: "photo"
        size: 18
        color: Theme.tertiaryText
    }

    Image {
        id: preview
        objectName: "thumbnailImage"
        anchors.fill: parent
        // The model's own preview, cropped to the frame's rounded square by the provider.
        source: thumbnail.ready ? "image://nimbra/thumbnail/" + thumbnail.itemId : ""
        sourceSize: Qt.size(Math.ceil(40 * Screen.devicePixelRatio), Math.ceil(40 * Screen.devicePixelRatio))
        fillMode: Image.PreserveAspectCrop
        smooth: true
    }

    Rectangle {
        anchors.fill: parent
        radius: 11
        color: "transparent"
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }
}
