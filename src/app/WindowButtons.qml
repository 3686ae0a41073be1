import QtQuick
import Nimbra.Design

// Close, minimise and maximise, faded in while the pointer is in the window's top-left
// corner: 0.18 s in, 0.35 s out.
Row {
    id: buttons
    objectName: "windowButtons"

    property bool shown: false
    signal closeClicked()
    signal minimiseClicked()
    signal maximiseClicked()

    spacing: 8
    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: buttons.shown ? 180 : 350; easing.type: Easing.InOutQuad } }

    component WindowButton: GlassButton {
        iconOnly: true
        implicitHeight: 22
        symbolSize: 11
        tint: "transparent"
    }

    WindowButton {
        objectName: "closeWindowButton"
        symbol: "xmark"
        text: qsTr("Fechar")
        tint: "#ff5f57"
        tintOpacity: hovered ? 0.9 : 0
        onClicked: buttons.closeClicked()
    }
    WindowButton {
        objectName: "minimiseWindowButton"
        symbol: "minus"
        text: qsTr("Minimizar")
        onClicked: buttons.minimiseClicked()
    }
    WindowButton {
        objectName: "maximiseWindowButton"
        symbol: "window.maximize"
        text: qsTr("Maximizar")
        onClicked: buttons.maximiseClicked()
    }
}
