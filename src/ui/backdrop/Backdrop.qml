import QtQuick
import Nimbra.Design
import Nimbra.Models
import Nimbra.Backdrop

// Everything behind the main window's content, filling the whole window: the photo (the
// session's own, otherwise the rotating one), its lower half darkened, and a blurred band along
// the trailing edge behind the side panel; without a photo, the aurora, darkened the same way.
// A new photo cross-fades in over 1.2 seconds, in the photo and in the band together.
Item {
    id: backdrop
    objectName: "backdrop"

    // How every layer below darkens the backdrop, and the one fade they change with.
    BackdropLook {
        id: look
        objectName: "backdropLook"
        fadeDuration: 1200
        bottomShade: 0.35
        bandShade: 0.26
        bandRamp: 460
        bandSolid: 260
    }

    // Only where no photo covers it.
    AuroraWallpaper {
        objectName: "aurora"
        anchors.fill: parent
        visible: !photo.covering
        look: look
    }

    // The photo with its darkening and its band, composed into one picture.
    BackdropPhoto {
        id: photo
        objectName: "backdropPhoto"
        anchors.fill: parent
        source: BackdropSource
        look: look
    }

    // What the window's glass shows of all this.
    GlassBackdrop {
        objectName: "glassBackdrop"
        anchors.fill: parent
        image: photo.blurred
        look: look
    }
}
