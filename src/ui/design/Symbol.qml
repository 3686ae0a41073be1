import QtQuick
import QtQuick.Window

// A symbol of the interface by name, drawn in `color` at `size` points, in the stroke of a
// font `weight` (Font.Medium and heavier thicken its lines). When `name` changes the old
// symbol gives way to the new one with a short cross-fade and a small scale.
Item {
    id: symbol

    property string name
    property color color: Theme.text
    property real size: 16
    property int weight: Font.Normal

    implicitWidth: size
    implicitHeight: size

    function sourceFor(symbolName) {
        return symbolName ? "image://symbol/" + symbolName + "/" + symbol.color + "/" + symbol.weight : ""
    }

    Image {
        id: current
        anchors.centerIn: parent
        width: symbol.size
        height: symbol.size
        sourceSize: Qt.size(Math.ceil(symbol.size * Screen.devicePixelRatio),
                            Math.ceil(symbol.size * Screen.devicePixelRatio))
        source: symbol.sourceFor(symbol.name)
        fillMode: Image.PreserveAspectFit
        smooth: true
        asynchronous: false
    }

    Image {
        id: leaving
        anchors.centerIn: parent
        width: symbol.size
        height: symbol.size
        sourceSize: current.sourceSize
        fillMode: Image.PreserveAspectFit
        opacity: 0
        visible: opacity > 0
    }

    // The name on show, kept to fade it out when the next one comes.
    property string shownName
    Component.onCompleted: shownName = name
    onNameChanged: {
        if (shownName && shownName !== name) {
            leaving.source = sourceFor(shownName)
            swap.restart()
        }
        shownName = name
    }

    ParallelAnimation {
        id: swap
        NumberAnimation { target: leaving; property: "opacity"; from: 1; to: 0; duration: 180; easing.type: Easing.OutQuad }
        NumberAnimation { target: leaving; property: "scale"; from: 1; to: 0.6; duration: 180; easing.type: Easing.OutQuad }
        NumberAnimation { target: current; property: "opacity"; from: 0; to: 1; duration: 220; easing.type: Easing.OutQuad }
        NumberAnimation { target: current; property: "scale"; from: 0.6; to: 1; duration: 220; easing.type: Easing.OutBack }
    }
}
