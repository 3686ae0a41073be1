import QtQuick
import QtQuick.Controls
import Nimbra.Design
import Nimbra.Models
import Nimbra.About

// One open-source notice: its component's name, and the notice's text as it was written, in a
// fixed-width font that can be selected and copied.
ScrollView {
    id: page
    objectName: "noticePage"

    property string entryId

    contentWidth: availableWidth
    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

    Column {
        width: page.availableWidth
        padding: 24
        spacing: 14

        PageTitle {
            objectName: "noticeTitle"
            width: parent.width - 48
            text: LicensesModel.title(page.entryId)
        }

        TextEdit {
            objectName: "noticeText"
            width: parent.width - 48
            // Read afresh each time a notice is shown.
            text: LicensesModel.text(page.entryId)
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            selectByKeyboard: true
            wrapMode: TextEdit.Wrap
            color: Qt.rgba(1, 1, 1, 0.85)
            selectionColor: Theme.highlight
            selectedTextColor: Theme.text
            font.family: Shell.fixedFont.family
            font.pixelSize: 12
        }
    }
}
