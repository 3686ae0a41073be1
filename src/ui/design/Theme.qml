pragma Singleton
import QtQuick
import Nimbra.Design

// The design of every window in one place: colours, fonts, radii and timings.
QtObject {
    // The brand's accent, sRGB (0.42, 0.66, 1.0).
    readonly property color accent: Qt.rgba(0.42, 0.66, 1.0, 1.0)
    readonly property color green: "#30d158"
    readonly property color mint: "#66d4cf"
    readonly property color savingGreen: Qt.rgba(0.35, 0.9, 0.55, 1.0)
    readonly property color orange: "#ff9f0a"
    readonly property color yellow: "#ffd60a"
    readonly property color text: "white"
    readonly property color secondaryText: Qt.rgba(0.92, 0.92, 0.96, 0.6)
    readonly property color tertiaryText: Qt.rgba(0.92, 0.92, 0.96, 0.3)
    readonly property color separator: Qt.rgba(1, 1, 1, 0.16)
    // The window's own background where no photo shows.
    readonly property color windowTop: "#1d2330"
    readonly property color windowBottom: "#0c0f15"
    // Menus, tooltips and sheets.
    readonly property color popupFill: Qt.rgba(0.13, 0.14, 0.17, 0.97)
    readonly property color popupBorder: Qt.rgba(1, 1, 1, 0.14)
    readonly property color highlight: Qt.rgba(0.42, 0.66, 1.0, 0.85)

    readonly property string fontFamily: "Inter"
    readonly property string wordmarkFamily: "Manrope"
    readonly property int tooltipDelay: 700

    // Shadows and other shader effects need a renderer that runs shaders; the software
    // renderer used where no graphics card is present draws without them.
    readonly property bool shadersAvailable: Rendering.shadersAvailable

    // For font.pointSize: a size between whole pixels, such as 11.5.
    function points(pixels) { return Rendering.pointSize(pixels) }
}
