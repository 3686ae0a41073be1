import QtQuick
import QtQuick.Window
import Nimbra.Design
import Nimbra.About

// The open-source notices and photo credits, in a window with a standard title bar that
// names the page on show.
Window {
    id: window
    objectName: "licensesWindow"
    title: LicensesModel.selectedTitle !== "" ? LicensesModel.selectedTitle : qsTr("Licenças e créditos")
    width: 820
    height: 560
    minimumWidth: 680
    minimumHeight: 440
    color: Theme.windowBottom

    LicensesView {
        anchors.fill: parent
    }
}
