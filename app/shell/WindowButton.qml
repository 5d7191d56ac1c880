import QtQuick
import Mongol

// One of the title strip's window buttons.
Rectangle {
    id: button

    property string icon
    property int iconSize: 17
    // The close button turns red under the pointer.
    property bool danger: false
    // The translated name for assistive technology.
    property string name
    signal clicked

    width: 46
    height: 32
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: MenkExport.spoken(button.name)
    Accessible.onPressAction: button.clicked()
    Keys.onSpacePressed: button.clicked()
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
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
        // Takes the press: a strip drawn under this one (the frame's, under the playing page's)
        // must not act on the same click.
        gesturePolicy: TapHandler.WithinBounds
        onTapped: button.clicked()
    }
    FocusRing {}
}
