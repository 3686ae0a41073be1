import QtQuick
import QtQuick.Shapes
import Nimbra.Design
import Nimbra.Models
import Nimbra.Main

// The start panel: a drop icon that answers a drag over the window, the invitation, the
// button that opens the photo chooser, the accepted formats and the lifetime saving.
Column {
    id: hero
    objectName: "heroDrop"

    readonly property bool targeted: WindowState.isDropTargeted
    // 0 at rest, 1 while a drag is over the window, moved by one spring for the whole panel.
    property real lit: targeted ? 1 : 0
    Behavior on lit { Spring { response: 0.4; dampingFraction: 0.7 } }

    spacing: 20

    Item {
        id: dropIcon
        objectName: "dropIcon"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 150
        height: 150
        scale: 1 + 0.08 * hero.lit

        // The glow: a disc of the accent colour with soft edges.
        Shape {
            id: glow
            anchors.centerIn: parent
            width: 222
            height: 222
            readonly property real strength: 0.18 + (0.55 - 0.18) * hero.lit
            ShapePath {
                strokeColor: "transparent"
                fillGradient: RadialGradient {
                    centerX: 111; centerY: 111; centerRadius: 111
                    focalX: 111; focalY: 111
                    GradientStop { position: 0.0; color: Qt.rgba(0.42, 0.66, 1.0, glow.strength) }
                    GradientStop { position: 0.5; color: Qt.rgba(0.42, 0.66, 1.0, glow.strength * 0.9) }
                    GradientStop { position: 0.72; color: Qt.rgba(0.42, 0.66, 1.0, glow.strength * 0.45) }
                    GradientStop { position: 1.0; color: Qt.rgba(0.42, 0.66, 1.0, 0) }
                }
                PathAngleArc { centerX: 111; centerY: 111; radiusX: 111; radiusY: 111; startAngle: 0; sweepAngle: 360 }
            }
        }

        Glass {
            id: iconGlass
            anchors.centerIn: parent
            width: 112
            height: 112
            radius: 56
            interactive: true
            hovered: iconHover.hovered
            HoverHandler { id: iconHover }

            Symbol {
                objectName: "dropSymbol"
                anchors.centerIn: parent
                name: hero.targeted ? "arrow.down" : "photo.stack"
                size: 42
            }
        }
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8
        layer.enabled: Theme.shadersAvailable
        layer.effect: SoftShadow { blur: 14; verticalOffset: 2; color: Qt.rgba(0, 0, 0, 0.35) }

        Item {
            // The title cross-fades between its two texts.
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.max(restTitle.implicitWidth, targetTitle.implicitWidth)
            height: restTitle.implicitHeight
            Text {
                id: restTitle
                objectName: "heroTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Arraste as suas fotografias")
                opacity: 1 - hero.lit
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.ignored: opacity < 0.5
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 26
                font.weight: Font.Bold
            }
            Text {
                id: targetTitle
                objectName: "heroTargetTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Largue para otimizar")
                opacity: hero.lit
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.ignored: opacity < 0.5
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 26
                font.weight: Font.Bold
            }
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Mais leves. A mesma qualidade.")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: Qt.rgba(1, 1, 1, 0.72)
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.Medium
        }
    }

    GlassButton {
        objectName: "chooseButton"
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Escolher fotografias…")
        prominent: true
        tint: Theme.accent
        fontSize: 15
        leftPadding: 26
        rightPadding: 26
        topPadding: 11
        bottomPadding: 11
        onClicked: AppModel.chooseFiles()
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "JPEG  ·  PNG  ·  HEIC  ·  TIFF  ·  WebP  ·  RAW"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        color: Qt.rgba(1, 1, 1, 0.45)
        font.family: Theme.fontFamily
        font.pixelSize: 11
        font.weight: Font.DemiBold
        font.letterSpacing: 0.6
    }

    Item {
        // The lifetime saving, with six more points above it.
        objectName: "lifetimeLine"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: MainPanel.showsLifetime
        width: lifetime.width
        height: lifetime.height + 6

        Item {
            id: lifetime
            y: 6
            width: lifetimeRow.implicitWidth + 28
            height: lifetimeRow.implicitHeight + 14
            Glass {
                anchors.fill: parent
                radius: height / 2
                tint: Theme.green
                tintOpacity: 0.25
            }
            Row {
                id: lifetimeRow
                anchors.centerIn: parent
                spacing: 6
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "leaf.fill"
                    size: 13
                    color: Qt.rgba(1, 1, 1, 0.85)
                }
                Text {
                    objectName: "lifetimeText"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    anchors.verticalCenter: parent.verticalCenter
                    text: MainPanel.lifetimeText
                    color: Qt.rgba(1, 1, 1, 0.85)
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
