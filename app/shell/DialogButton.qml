import QtQuick
import Mongol
import Tavelo.Shell

// A dialog button with a vertical label: raised (filled with the primary colour) or outlined.
Item {
    id: button

    property string text
    property bool raised: false
    signal clicked

    width: 36
    height: Math.max(64, label.implicitHeight + 32)

    Rectangle {
        visible: button.raised
        x: 0
        y: 2
        width: parent.width
        height: parent.height
        radius: 4
        color: "#22000000"
    }
    Rectangle {
        anchors.fill: parent
        radius: 4
        color: button.raised ? (tap.pressed ? Qt.darker(Theme.primary, 1.15) : Theme.primary)
                             : (tap.pressed ? Qt.rgba(0, 0.651, 0.639, 0.12) : hover.hovered ? Qt.rgba(0, 0.651, 0.639, 0.04) : "transparent")
        border.width: button.raised ? 0 : 1
        border.color: Qt.rgba(0, 0, 0, 0.12)
    }
    MongolText {
        id: label
        objectName: "dialogButtonLabel"
        anchors.centerIn: parent
        text: button.text
        font.pixelSize: 14
        color: button.raised ? Theme.onPrimary : Theme.primary
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        id: tap
        onTapped: button.clicked()
    }
}
