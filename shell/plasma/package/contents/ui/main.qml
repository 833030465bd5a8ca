import QtQuick 2.15
import io.github.zenthar.plasma 1.0 as Zenthar

// The wallpaper: the scene over the whole desktop, behind panels and
// windows. Plasma gives it the wallpaper object with its settings.
Item {
    id: root

    Zenthar.Scene {
        id: scene
        objectName: "zentharScene"
        anchors.fill: parent
        delay: wallpaper.configuration.Delay
        message: wallpaper.configuration.Message
        frameRate: wallpaper.configuration.FrameRate
    }

    // Only where no scene could be had: why, in place of the picture.
    Text {
        anchors.centerIn: parent
        width: parent.width * 0.8
        visible: scene.error !== ""
        text: "Zenthar: " + scene.error
        color: "white"
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
}
