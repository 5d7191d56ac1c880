pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Shell

// The toasts, centred over everything; newer ones are drawn over older ones. The layer takes
// no clicks.
Item {
    id: layer

    Repeater {
        model: ToastHost

        Rectangle {
            id: toast
            required property string message
            required property real toastOpacity

            objectName: "toast"
            x: Math.round((layer.width - width) / 2)
            y: Math.round((layer.height - height) / 2)
            width: toastText.implicitWidth + 10
            height: toastText.implicitHeight + 10
            opacity: toastOpacity
            radius: 8
            color: Qt.rgba(0, 0, 0, 0.7)

            MongolText {
                id: toastText
                x: 5
                y: 5
                height: 190
                text: toast.message
                color: "white"
                font.family: "OnonSans"
                font.pixelSize: 14
            }
        }
    }
}
