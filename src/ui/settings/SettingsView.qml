import QtQuick
import Nimbra.Design
import Nimbra.Models
import Nimbra.Settings

// Every persistent preference in four tabs. Its height is the selected tab's: the window
// grows and shrinks with it.
Item {
    id: view
    objectName: "settingsView"

    property int currentIndex: 0
    readonly property var pages: [general, conversion, destination, appearance]

    implicitWidth: 540
    implicitHeight: tabBar.height + 1 + pages[currentIndex].implicitHeight

    Row {
        id: tabBar
        objectName: "settingsTabs"
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 8
        bottomPadding: 8
        spacing: 4
        height: 54 + topPadding + bottomPadding
        Repeater {
            model: [
                { name: "generalTab", title: qsTr("Geral"), symbol: "gearshape" },
                { name: "conversionTab", title: qsTr("Conversão"), symbol: "photo.stack" },
                { name: "destinationTab", title: qsTr("Destino"), symbol: "folder" },
                { name: "appearanceTab", title: qsTr("Aspeto"), symbol: "paintpalette" }
            ]
            SettingsTab {
                required property var modelData
                required property int index
                objectName: modelData.name
                text: modelData.title
                symbol: modelData.symbol
                selected: view.currentIndex === index
                onClicked: view.currentIndex = index
            }
        }
    }

    Rectangle {
        id: divider
        anchors.top: tabBar.bottom
        width: parent.width
        height: 1
        color: Qt.rgba(1, 1, 1, 0.08)
    }

    Item {
        anchors.top: divider.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // While the window follows a change of height, the part that does not fit yet is hidden.
        clip: true

        GeneralSettings { id: general; width: parent.width; visible: view.currentIndex === 0 }
        ConversionSettings { id: conversion; width: parent.width; visible: view.currentIndex === 1 }
        DestinationSettings { id: destination; width: parent.width; visible: view.currentIndex === 2 }
        AppearanceSettings { id: appearance; width: parent.width; visible: view.currentIndex === 3 }
    }
}
