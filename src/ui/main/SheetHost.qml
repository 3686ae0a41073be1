import QtQuick
import QtQuick.Window
import Nimbra.Models
import Nimbra.Report
import Nimbra.Compare

// The window's two sheets: the comparison while WindowState.compare is set, the report while
// WindowState.report is. Each is a modal window over the main window; closing it in any way
// clears the model's field.
Item {
    id: host

    property Window parentWindow

    Loader {
        active: WindowState.compare !== null
        sourceComponent: Sheet {
            objectName: "compareSheet"
            transientParent: host.parentWindow
            title: qsTr("Comparar antes e depois")
            onDismissed: WindowState.compare = null
            onAccepted: compareView.close()

            CompareView {
                id: compareView
                anchors.fill: parent
                model: WindowState.compare
                onClose: WindowState.compare = null
            }
        }
    }

    Loader {
        active: WindowState.report !== undefined && WindowState.report !== null
        sourceComponent: Sheet {
            objectName: "reportSheet"
            transientParent: host.parentWindow
            title: qsTr("Relatório da sessão")
            onDismissed: WindowState.report = null
            onAccepted: reportView.close()

            ReportView {
                id: reportView
                anchors.fill: parent
                report: WindowState.report
                onClose: WindowState.report = null
            }
        }
    }
}
