import QtQuick
import QtQuick.Window
import Nimbra.Models
import Nimbra.Report
import Nimbra.Compare

// The window's two sheets: the comparison while AppModel.compare is set, the report while
// AppModel.report is. Each is a modal window over the main window; closing it in any way
// clears the model's field.
Item {
    id: host

    property Window parentWindow

    Loader {
        active: AppModel.compare !== null
        sourceComponent: Sheet {
            objectName: "compareSheet"
            transientParent: host.parentWindow
            title: qsTr("Comparar antes e depois")
            onDismissed: AppModel.compare = null
            onAccepted: compareView.close()

            CompareView {
                id: compareView
                anchors.fill: parent
                model: AppModel.compare
                onClose: AppModel.compare = null
            }
        }
    }

    Loader {
        active: AppModel.report !== undefined && AppModel.report !== null
        sourceComponent: Sheet {
            objectName: "reportSheet"
            transientParent: host.parentWindow
            title: qsTr("Relatório da sessão")
            onDismissed: AppModel.report = null
            onAccepted: reportView.close()

            ReportView {
                id: reportView
                anchors.fill: parent
                report: AppModel.report
                onClose: AppModel.report = null
            }
        }
    }
}
