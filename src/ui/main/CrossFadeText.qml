import QtQuick

// Text that cross-fades to its new text when it changes: one centred line, or, when
// `wrapped`, at most two lines filling its width. With `rolls`, the new text also rises into
// place as the old one rises away, as counting numbers do.
Item {
    id: crossFade

    // One text for a screen reader, whatever is fading.
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    property string text
    property color color
    property font font
    property bool wrapped: false
    property bool rolls: false

    implicitWidth: wrapped ? 0 : Math.max(current.implicitWidth, leaving.opacity > 0 ? leaving.implicitWidth : 0)
    implicitHeight: current.implicitHeight

    component Line: Text {
        width: crossFade.wrapped ? crossFade.width : implicitWidth
        anchors.horizontalCenter: crossFade.wrapped ? undefined : parent.horizontalCenter
        wrapMode: crossFade.wrapped ? Text.WordWrap : Text.NoWrap
        maximumLineCount: crossFade.wrapped ? 2 : 1
        elide: Text.ElideRight
        color: crossFade.color
        font: crossFade.font
        Accessible.ignored: true
    }

    Line { id: current }
    Line { id: leaving; opacity: 0 }

    Component.onCompleted: current.text = text
    onTextChanged: {
        if (current.text === text)
            return
        leaving.text = current.text
        current.text = text
        fade.restart()
    }

    readonly property real rise: rolls ? current.implicitHeight * 0.6 : 0
    ParallelAnimation {
        id: fade
        NumberAnimation { target: leaving; property: "opacity"; from: 1; to: 0; duration: 250; easing.type: Easing.InOutQuad }
        NumberAnimation { target: current; property: "opacity"; from: 0; to: 1; duration: 250; easing.type: Easing.InOutQuad }
        NumberAnimation { target: leaving; property: "y"; from: 0; to: -crossFade.rise; duration: 250; easing.type: Easing.OutQuad }
        NumberAnimation { target: current; property: "y"; from: crossFade.rise; to: 0; duration: 250; easing.type: Easing.OutQuad }
    }
}
