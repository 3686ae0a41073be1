import QtQuick
import Nimbra.Design

// The product name set in two weights: its first syllable firm, the rest light.
Row {
    id: wordmark
    objectName: "wordmark"
    spacing: 5

    // One name for a screen reader.
    Accessible.role: Accessible.StaticText
    Accessible.name: "Nimbra"

    layer.enabled: Theme.shadersAvailable
    layer.effect: SoftShadow { blur: 6; color: Qt.rgba(0, 0, 0, 0.25) }

    Text {
        id: firm
        text: "Nim"
        Accessible.ignored: true
        color: Theme.text
        font.family: Theme.wordmarkFamily
        font.weight: Font.DemiBold
        font.pixelSize: 21
        font.letterSpacing: 1.5
    }
    Text {
        anchors.baseline: firm.baseline
        text: "bra"
        Accessible.ignored: true
        color: Theme.text
        font.family: Theme.wordmarkFamily
        font.weight: Font.ExtraLight
        font.pixelSize: 21
        font.letterSpacing: 1
    }
}
