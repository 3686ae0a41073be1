pragma Singleton
import QtQuick
import Nimbra.Models

// One clock for everything that turns while photos convert (the ring's highlight, the rows'
// indicators), so that they move in the same frames: on the software renderer every tick is a
// repaint, and thirty a second is what a turning highlight needs.
QtObject {
    id: clock

    property real seconds: 0

    property Timer ticks: Timer {
        interval: 33
        repeat: true
        running: AppModel.isWorking
        onTriggered: clock.seconds = Date.now() / 1000
    }
}
