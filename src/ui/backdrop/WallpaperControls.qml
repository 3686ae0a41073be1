import QtQuick
import QtQuick.Controls
import Nimbra.Design
import Nimbra.Models

// The backdrop's controls over the main window's open area: a menu to choose where the photos
// come from and to change the photo, and the photographer's credit with a link to the photo's
// page, shown for the included landscapes while the session's own picture is not on show.
Row {
    id: controls
    objectName: "wallpaperControls"
    spacing: 10

    readonly property bool showsCredit: !BackdropSource.showsSessionPhoto && !!Wallpapers.credit
    // The credit on show, kept while its link fades out.
    property var shownCredit: null

    component CreditText: Text {
        color: Qt.rgba(1, 1, 1, 0.8)
        font.family: Theme.fontFamily
        font.pixelSize: 11
        font.weight: Font.Medium
        layer.enabled: Theme.shadersAvailable
        layer.effect: SoftShadow { blur: 4; color: Qt.rgba(0, 0, 0, 0.5) }
    }

    GlassButton {
        id: menuButton
        objectName: "wallpaperMenuButton"
        anchors.verticalCenter: parent.verticalCenter
        iconOnly: true
        symbol: "photo.on.rectangle"
        symbolSize: 15
        text: qsTr("Fundo da janela")
        tooltip: qsTr("Fundo da janela")
        ToolTip.visible: tooltip !== "" && hovered && !menu.visible
        onClicked: menu.popup(menuButton, 0, menuButton.height + 6)
    }

    PopupMenu {
        id: menu
        objectName: "wallpaperMenu"

        // Above the button where the menu does not fit below it, as at the window's bottom.
        onOpened: {
            const bottom = menuButton.mapToItem(null, 0, menuButton.height).y
            if (bottom + 6 + height > menuButton.Window.height - 8)
                y = -height - 6
        }

        PopupMenuLabel { text: qsTr("Fundo") }
        PopupMenuItem {
            objectName: "landscapesEntry"
            text: qsTr("Paisagens incluídas")
            marked: Wallpapers.source === "landscapes"
            onTriggered: Wallpapers.source = "landscapes"
        }
        PopupMenuItem {
            objectName: "folderEntry"
            // Offered once a folder has been chosen.
            visible: Wallpapers.folder.toString() !== ""
            //: %1 is the name of the folder the backdrop photos come from
            text: qsTr("Pasta “%1”").arg(Wallpapers.folderName)
            marked: Wallpapers.source === "folder"
            onTriggered: Wallpapers.source = "folder"
        }
        PopupMenuSeparator {}
        PopupMenuItem {
            objectName: "chooseFolderEntry"
            text: qsTr("Escolher pasta…")
            onTriggered: Wallpapers.chooseFolder()
        }
        PopupMenuItem {
            objectName: "nextWallpaperEntry"
            text: qsTr("Próximo fundo")
            onTriggered: Wallpapers.next()
        }
    }

    Item {
        id: creditLink
        objectName: "creditLink"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(line.implicitWidth, leaving.opacity > 0 ? leaving.implicitWidth : 0)
        height: line.implicitHeight
        opacity: controls.showsCredit ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 350; easing.type: Easing.InOutQuad } }

        Accessible.role: Accessible.Link
        Accessible.name: line.text
        Accessible.description: controls.shownCredit ? controls.shownCredit.tooltip : ""

        CreditText {
            id: line
            objectName: "creditText"
            text: controls.shownCredit ? controls.shownCredit.line : ""
        }
        CreditText {
            // The previous photo's credit, fading out as the new one fades in.
            id: leaving
            opacity: 0
        }
        NumberAnimation {
            id: swap
            target: leaving
            property: "opacity"
            from: 1
            to: 0
            duration: 350
            easing.type: Easing.InOutQuad
        }
        NumberAnimation {
            id: swapIn
            target: line
            property: "opacity"
            from: 0
            to: 1
            duration: 350
            easing.type: Easing.InOutQuad
        }

        HoverHandler {
            id: hover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            onTapped: if (controls.shownCredit) Shell.openLink(controls.shownCredit.photoURL)
        }
        ToolTip.visible: hover.hovered && controls.showsCredit
        ToolTip.text: controls.shownCredit ? controls.shownCredit.tooltip : ""
        ToolTip.delay: Theme.tooltipDelay
    }

    Connections {
        target: Wallpapers
        function onCreditChanged() { controls.takeCredit() }
    }
    Component.onCompleted: takeCredit()

    function takeCredit() {
        const credit = Wallpapers.credit
        if (!credit)
            return
        if (shownCredit && shownCredit.line !== credit.line && creditLink.opacity > 0) {
            leaving.text = line.text
            swap.restart()
            swapIn.restart()
        }
        shownCredit = credit
    }
}
