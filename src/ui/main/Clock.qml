pragma Singleton
import QtQuick
import Nimbra.Models

// One clock for everything that turns while photos convert (the ring's highlight, the rows'
// indicators), so that they move in the same frames. It ticks with the animations, once per
// frame: on the software renderer, where every frame is a repaint, that is thirty a second.
QtObject {
    id: clock

    property real seconds: 0

    property FrameAnimation ticks: FrameAnimation {
        running: AppModel.isWorking
        onTriggered: clock.seconds = Date.now() / 1000
    }
}
