import QtQuick
import QtQuick.Window
import Nimbra.Design

// The open-source notices and photo credits, in a window with a standard title bar.
Window {
    id: window
    objectName: "licensesWindow"
    title: qsTr("Licenças e créditos")
    width: 820
    height: 560
    color: Theme.windowBottom

    PlaceholderText { text: window.title }
    Shortcuts {}
}
