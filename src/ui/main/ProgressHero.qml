import QtQuick
import Nimbra.Design
import Nimbra.Models
import Nimbra.Main

// The progress panel: a ring that fills with the session's progress while photos convert and
// then sweeps to the share of bytes saved, the counting percentage in its centre, and the
// caption under it.
Column {
    id: hero
    objectName: "progressHero"

    spacing: 14

    // Both move with springs: the progress as photos finish, the working state when the
    // session ends (the saving itself is animated by the model).
    property real working: AppModel.isWorking ? 1 : 0
    Behavior on working { Spring { response: 0.5; dampingFraction: 1.0 } }
    // Fading out, the progress arc keeps where it ended; a new session starts from its own
    // progress rather than sweeping back from the last one.
    readonly property bool progressShown: AppModel.isWorking || working > 0.001
    property real progress: AppModel.progress
    Behavior on progress {
        enabled: hero.working > 0.001
        Spring { response: 0.8; dampingFraction: 1.0 }
    }

    Item {
        id: ring
        objectName: "ring"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 176
        height: 176
        layer.enabled: Theme.shadersAvailable
        layer.effect: SoftShadow { blur: 16; color: Qt.rgba(0, 0, 0, 0.25) }

        RingArc {
            // The track.
            amount: 1
            color: Qt.rgba(1, 1, 1, 0.12)
        }

        RingArc {
            objectName: "progressArc"
            amount: hero.progressShown ? hero.progress : 0
            opacity: hero.working
            visible: hero.progressShown
            // The gradient turns once around the ring from its start at the top; starting it a
            // little before the top keeps the end's white off the round start.
            gradientAngle: 98
            gradient: Gradient {
                GradientStop { position: 0.0; color: "white" }
                GradientStop { position: 0.5; color: Theme.accent }
                GradientStop { position: 1.0; color: Qt.rgba(0.42, 0.66, 1.0, 0.6) }
            }
        }

        RingArc {
            objectName: "savingArc"
            amount: AppModel.isWorking ? 0 : AppModel.heroSaving
            opacity: 1 - hero.working
            vertical: true
            // Its green glow, where shaders run; never while photos convert, so that it adds
            // nothing to a batch's frames.
            layer.enabled: Theme.shadersAvailable && !AppModel.isWorking && AppModel.heroSaving > 0
            layer.effect: SoftShadow { blur: 8; color: Qt.rgba(0.19, 0.82, 0.35, 0.5) }
            gradient: Gradient {
                GradientStop { position: 0.0; color: Theme.savingGreen }
                GradientStop { position: 1.0; color: Theme.mint }
            }
        }

        Spinner {
            visible: AppModel.isWorking && !AppModel.scheduler.isPaused
        }

        Column {
            anchors.centerIn: parent
            spacing: 2

            CountingText {
                objectName: "percentage"
                anchors.horizontalCenter: parent.horizontalCenter
                value: MainPanel.centreValue
                prefix: MainPanel.centrePrefix
                Behavior on value { Spring { response: 0.8; dampingFraction: 1.0; epsilon: 0.05 } }
                font.family: Theme.fontFamily
                font.pixelSize: 46
                font.weight: Font.Bold
            }

            CrossFadeText {
                objectName: "centreLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                text: MainPanel.centreLabel
                color: Qt.rgba(1, 1, 1, 0.65)
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }
    }

    CrossFadeText {
        objectName: "caption"
        anchors.horizontalCenter: parent.horizontalCenter
        text: MainPanel.caption
        rolls: true
        color: Qt.rgba(1, 1, 1, 0.75)
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.Medium
    }
}
