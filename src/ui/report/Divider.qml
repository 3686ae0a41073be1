import QtQuick
import QtQuick.Layouts
import Nimbra.Design

// A hairline across the report.
Rectangle {
    Layout.fillWidth: true
    implicitHeight: 1
    color: Theme.separator
}
