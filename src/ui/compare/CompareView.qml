import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Nimbra.Design
import Nimbra.Models
import Nimbra.Compare

// A result over its original on a dark stage, with a divider that a drag, a click or the
// slider moves; the two sizes and the saving above, the choice between fitting the photo and
// showing it pixel for pixel below, with the buttons that show the result and close.
Item {
    id: view
    objectName: "compareView"

    // The CompareModel on show.
    property QtObject model
    signal close()

    readonly property bool loaded: model !== null && model.loaded
    // Device pixels per point on the screen the sheet is on.
    readonly property real devicePixelRatio: Screen.devicePixelRatio

    implicitWidth: 1100
    implicitHeight: 780
    Layout.minimumWidth: 900
    Layout.minimumHeight: 640

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "compareHeader"
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 12

            CompareTag {
                objectName: "originalTag"
                label: qsTr("Original")
                value: view.model ? CompareStage.sizeText(view.model.originalBytes) : ""
            }
            Text {
                objectName: "compareFileName"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Layout.fillWidth: true
                text: view.model ? CompareStage.fileName(view.model.originalURL) : ""
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideMiddle
                maximumLineCount: 1
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            CompareTag {
                objectName: "resultTag"
                label: "Nimbra"
                value: view.model ? CompareStage.resultText(view.model.originalBytes,
                                                            view.model.newBytes) : ""
                tint: Theme.green
                tintOpacity: 0.45
            }
        }

        Rectangle {
            id: stage
            objectName: "compareStage"
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: "black"
            clip: true

            LoadingSpinner {
                anchors.centerIn: parent
                visible: view.model !== null && view.model.loading
            }

            Column {
                objectName: "loadFailure"
                anchors.centerIn: parent
                visible: view.model !== null && view.model.loadError
                spacing: 12
                Symbol {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "exclamationmark.triangle"
                    size: 44
                    color: Theme.secondaryText
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Não foi possível abrir a imagem")
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                }
            }

            // Fitted: the photo's shape, as large as the stage allows.
            SplitStage {
                id: fitted
                objectName: "fittedStage"
                readonly property bool active: view.loaded && !view.model.actualSize
                readonly property size area: view.model
                    ? CompareStage.fitted(view.model.pixelSize, Qt.size(stage.width, stage.height))
                    : Qt.size(0, 0)
                readonly property int shrink: view.model
                    ? CompareStage.shrinkFor(view.model.pixelSize,
                                             Qt.size(area.width * view.devicePixelRatio,
                                                     area.height * view.devicePixelRatio))
                    : 1
                visible: active
                anchors.centerIn: parent
                width: area.width
                height: area.height
                model: view.model
                resultSource: active ? CompareStage.pictureSource(view.model, "optimised", shrink) : ""
                originalSource: active ? CompareStage.pictureSource(view.model, "original", shrink) : ""
            }

            // Pixel for pixel, in a view that scrolls both ways.
            Flickable {
                id: scroller
                objectName: "actualSizeScroller"
                readonly property bool active: view.loaded && view.model.actualSize
                readonly property size area: view.model
                    ? CompareStage.actual(view.model.pixelSize, view.devicePixelRatio)
                    : Qt.size(0, 0)
                visible: active
                anchors.fill: parent
                contentWidth: Math.max(width, area.width)
                contentHeight: Math.max(height, area.height)
                boundsBehavior: Flickable.StopAtBounds
                // Whole pixels only, so that no pixel of the photo is spread over two.
                pixelAligned: true
                ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                SplitStage {
                    objectName: "actualStage"
                    x: Math.round((scroller.contentWidth - width) / 2)
                    y: Math.round((scroller.contentHeight - height) / 2)
                    width: scroller.area.width
                    height: scroller.area.height
                    model: view.model
                    resultSource: scroller.active ? CompareStage.pictureSource(view.model, "optimised", 1) : ""
                    originalSource: scroller.active ? CompareStage.pictureSource(view.model, "original", 1) : ""
                }
            }
        }

        RowLayout {
            objectName: "compareFooter"
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 14

            SegmentedPicker {
                firstLabel: qsTr("Ajustar")
                secondLabel: "100%"
                firstName: "fitSegment"
                secondName: "actualSizeSegment"
                firstChosen: view.model === null || !view.model.actualSize
                onChose: (first) => { if (view.model) view.model.actualSize = !first }
            }
            SplitSlider {
                objectName: "splitSlider"
                Layout.fillWidth: true
                Layout.maximumWidth: 320
                Layout.minimumWidth: 120
                value: view.model ? view.model.split : 0.5
                onMoved: if (view.model) view.model.split = value
                Accessible.name: qsTr("Posição da linha")
                Accessible.description: qsTr("Arraste a linha para comparar")
            }
            Text {
                text: qsTr("Arraste a linha para comparar")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            Item { Layout.fillWidth: true }
            GlassButton {
                objectName: "revealResultButton"
                text: qsTr("Mostrar no gestor de ficheiros")
                onClicked: WindowState.revealComparedResult()
            }
            GlassButton {
                objectName: "closeCompareButton"
                text: qsTr("Fechar")
                prominent: true
                tint: Theme.accent
                onClicked: view.close()
            }
        }
    }
}
