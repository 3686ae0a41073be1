import QtQuick
import Nimbra.Design
import Nimbra.Backdrop

// Everything behind the main window's content, filling the whole window: the photo (the
// session's own, otherwise the rotating one), its lower half darkened, and a blurred band along
// the trailing edge behind the side panel; without a photo, the aurora, darkened the same way.
// A new photo cross-fades in over 1.2 seconds, in the photo and in the band together.
Item {
    id: backdrop
    objectName: "backdrop"

    readonly property int fadeDuration: 1200
    readonly property real bottomShade: 0.35
    readonly property real bandShade: 0.26
    readonly property real bandRamp: 460
    readonly property real bandSolid: 260

    // Only where no photo covers it.
    AuroraWallpaper {
        objectName: "aurora"
        anchors.fill: parent
        visible: !photo.covering
        bottomShade: backdrop.bottomShade
        bandShade: backdrop.bandShade
        bandRamp: backdrop.bandRamp
        bandSolid: backdrop.bandSolid
    }

    // The photo with its darkening and its band, composed into one picture.
    BackdropPhoto {
        id: photo
        objectName: "backdropPhoto"
        anchors.fill: parent
        picture: BackdropPicture
        fadeDuration: backdrop.fadeDuration
        bottomShade: backdrop.bottomShade
        bandShade: backdrop.bandShade
        bandRamp: backdrop.bandRamp
        bandSolid: backdrop.bandSolid
    }

    // What the window's glass shows of all this.
    GlassBackdrop {
        objectName: "glassBackdrop"
        anchors.fill: parent
        image: photo.blurred
        fadeDuration: backdrop.fadeDuration
        bottomShade: backdrop.bottomShade
        bandShade: backdrop.bandShade
        bandRamp: backdrop.bandRamp
        bandSolid: backdrop.bandSolid
    }
}
