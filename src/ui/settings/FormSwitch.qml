import QtQuick
import QtQuick.Layouts
import Nimbra.Design

// A form row with a switch on the right: its title and, beneath it, an optional explanation.
FormRow {
    id: row

    property string title
    property string explanation
    property bool checked
    signal toggled(bool on)

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        FormLabel { text: row.title }
        SecondaryNote {
            visible: row.explanation !== ""
            text: row.explanation
        }
    }

    Toggle {
        objectName: row.objectName + "Toggle"
        checked: row.checked
        Accessible.name: row.title
        onToggled: row.toggled(checked)
    }
}
