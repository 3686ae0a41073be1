import QtQuick
import Nimbra.Models

// The application menu's shortcuts, working in every Nimbra window that has focus. Made once,
// by the main window, which lives as long as the application: a second live copy (a closed
// window is only hidden) would make each key ambiguous, and Qt would then run neither.
Item {
    Shortcut {
        sequence: "Ctrl+O"
        context: Qt.ApplicationShortcut
        onActivated: AppModel.chooseFiles()
    }
    Shortcut {
        sequence: "Ctrl+,"
        context: Qt.ApplicationShortcut
        onActivated: Shell.openWindow("settings")
    }
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: Shell.quit()
    }
}
