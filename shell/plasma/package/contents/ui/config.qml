import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import QtQuick.Layouts 1.15
import org.kde.kirigami 2.20 as Kirigami

// The wallpaper's settings on Plasma's wallpaper page: Plasma loads and
// saves each cfg_ property as the setting of that name.
Kirigami.FormLayout {
    id: page

    property alias cfg_Delay: delay.value
    property alias cfg_Message: message.checked
    property alias cfg_FrameRate: frameRate.checked

    RowLayout {
        Kirigami.FormData.label: "Frame rate:"
        QQC2.Label {
            text: "Low"
        }
        QQC2.Slider {
            id: speed
            Layout.preferredWidth: Kirigami.Units.gridUnit * 12
            from: 100000
            to: 0
            stepSize: 1000
            value: delay.value
            onMoved: delay.value = value
        }
        QQC2.Label {
            text: "High"
        }
        QQC2.SpinBox {
            id: delay
            from: 0
            to: 100000
            stepSize: 1000
            editable: true
            textFromValue: function(value) {
                return value + " µs";
            }
            valueFromText: function(text) {
                return parseInt(text, 10);
            }
        }
    }

    QQC2.CheckBox {
        id: message
        text: "Show the message panel"
    }

    QQC2.CheckBox {
        id: frameRate
        text: "Show frame rate"
    }
}
