import QtQuick
import Mongol

// One of the title strip's window buttons.
Rectangle {
    id: button

    property string icon
    property int iconSize: 17
    // The close button turns red under the pointer.
    property bool danger: false
    signal clicked

    width: 46
    height: 32
    color: !hover.hovered ? "transparent" : button.danger ? "#e81123" : (tap.pressed ? "#24000000" : "#14000000")

    Text {
        anchors.centerIn: parent
        text: button.icon
        font.family: MongolIcons.family
        font.pixelSize: button.iconSize
        color: button.danger && hover.hovered ? "white" : "#cc000000"
    }

    HoverHandler {
        id: hover
    }
    ClickTap {
        id: tap
        onTapped: button.clicked()
    }
}
