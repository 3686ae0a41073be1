import QtQuick
import Nimbra.Design
import Nimbra.Models
import Nimbra.About

// About Nimbra: the icon, the wordmark, the version, the tagline, the web site and the notices,
// over a dark blue gradient tinted by the current backdrop photo.
Item {
    id: about
    objectName: "aboutView"

    implicitWidth: 380
    implicitHeight: 470

    component FooterLine: Text {
        anchors.horizontalCenter: parent.horizontalCenter
        color: Qt.rgba(1, 1, 1, 0.5)
        font.family: Theme.fontFamily
        font.pixelSize: 11
    }

    // 1. The dark blue mesh gradient.
    MeshGradient {
        anchors.fill: parent
        colors: [Qt.rgba(0.10, 0.16, 0.30, 1), Qt.rgba(0.16, 0.26, 0.48, 1), Qt.rgba(0.08, 0.12, 0.24, 1),
                 Qt.rgba(0.12, 0.22, 0.40, 1), Qt.rgba(0.20, 0.34, 0.58, 1), Qt.rgba(0.10, 0.18, 0.34, 1),
                 Qt.rgba(0.05, 0.07, 0.14, 1), Qt.rgba(0.08, 0.11, 0.20, 1), Qt.rgba(0.04, 0.05, 0.10, 1)]
    }

    // 2. The rotating photo, blurred with a radius of 36 points and enlarged by a quarter, made
    // off the main thread at the window's size.
    Image {
        objectName: "aboutPhoto"
        anchors.fill: parent
        readonly property int photo: Wallpapers.imageId
        visible: photo !== 0 && status === Image.Ready
        source: photo !== 0 ? "image://backdrop/soft/" + photo + "/36" : ""
        sourceSize: Qt.size(about.width, about.height)
        asynchronous: true
        cache: false
    }

    // 3. Darker towards the bottom.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.18) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.55) }
        }
    }

    Column {
        anchors { top: parent.top; horizontalCenter: parent.horizontalCenter }

        Item {
            // The application's icon, with 34 points above it.
            anchors.horizontalCenter: parent.horizontalCenter
            visible: AppInfo.hasIcon
            width: 116
            height: 116 + 34
            Image {
                objectName: "aboutIcon"
                y: 34
                width: 116
                height: 116
                source: AppInfo.hasIcon ? "image://appicon/" : ""
                sourceSize: Qt.size(232, 232)
                smooth: true
                mipmap: true
                layer.enabled: Theme.shadersAvailable
                layer.effect: SoftShadow { blur: 18; verticalOffset: 10; color: Qt.rgba(0, 0, 0, 0.35) }
            }
        }

        Row {
            objectName: "aboutWordmark"
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 14
            spacing: 7
            Text {
                id: firm
                text: "Nim"
                color: Theme.text
                font.family: Theme.wordmarkFamily
                font.weight: Font.DemiBold
                font.pixelSize: 30
                font.letterSpacing: 2
            }
            Text {
                anchors.baseline: firm.baseline
                text: "bra"
                color: Theme.text
                font.family: Theme.wordmarkFamily
                font.weight: Font.ExtraLight
                font.pixelSize: 30
            }
        }

        Text {
            objectName: "versionLine"
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 2
            text: AppInfo.versionLine
            color: Qt.rgba(1, 1, 1, 0.6)
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.Medium
        }

        Text {
            objectName: "tagline"
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 16
            text: qsTr("Fotografias mais leves. A mesma qualidade.")
            color: Qt.rgba(1, 1, 1, 0.88)
            font.family: Theme.fontFamily
            font.pointSize: Theme.points(13.5)
            font.weight: Font.Medium
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 24
            spacing: 10
            GlassButton {
                objectName: "websiteButton"
                implicitHeight: 38
                symbol: "globe"
                symbolSize: 15
                text: AppInfo.websiteHost
                fontWeight: Font.Medium
                onClicked: Shell.openLink(AppInfo.website)
            }
            GlassButton {
                objectName: "noticesButton"
                implicitHeight: 38
                symbol: "doc.text"
                symbolSize: 15
                text: qsTr("Licenças e créditos")
                fontWeight: Font.Medium
                onClicked: Shell.openWindow("licenses")
            }
        }
    }

    Column {
        objectName: "aboutFooter"
        anchors { bottom: parent.bottom; bottomMargin: 20; horizontalCenter: parent.horizontalCenter }
        spacing: 3
        FooterLine { objectName: "madeWith"; text: AppInfo.madeWith }
        FooterLine { objectName: "makerNotice"; text: AppInfo.makerNotice }
    }
}
