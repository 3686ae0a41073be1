import QtQuick
import Nimbra.Main
import Nimbra.Design

// A percentage whose number counts from one value to the next instead of jumping. Digits sit
// in cells of one width, so that the number does not wobble while it counts. A screen reader
// reads it as one text, not glyph by glyph.
Row {
    id: counting

    Accessible.role: Accessible.StaticText
    Accessible.name: shown

    property real value: 0
    property string prefix: ""
    property font font
    property color color: Theme.text

    readonly property string shown: MainPanel.percentText(value, prefix)

    FontMetrics {
        id: metrics
        font: counting.font
    }
    readonly property real digitWidth: {
        let widest = 0
        for (let digit = 0; digit <= 9; ++digit)
            widest = Math.max(widest, metrics.advanceWidth(String(digit)))
        return widest
    }

    Repeater {
        model: counting.shown.length
        Text {
            required property int index
            readonly property string glyph: counting.shown.charAt(index)
            width: /[0-9]/.test(glyph) ? counting.digitWidth : implicitWidth
            horizontalAlignment: Text.AlignHCenter
            text: glyph
            color: counting.color
            font: counting.font
            Accessible.ignored: true
        }
    }
}
