import QtQuick
import Mongol
import Tavelo.Shell

// A round icon button, 45 across, with an optional vertical tooltip.
Item {
    id: button

    property string icon
    property int iconSize: 22
    property color iconColor: "#de000000"
    property string tooltip
    signal clicked

    width: 45
    height: 45
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: MenkExport.spoken(button.tooltip)
    Accessible.onPressAction: button.clicked()
    Keys.onSpacePressed: button.clicked()
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.03)
    }
    // The press highlight reaches a little beyond the button, to a radius of 25.
    Rectangle {
        anchors.centerIn: parent
        width: 50
        height: 50
        radius: 25
        color: tap.pressed ? "#1f000000" : hover.hovered ? "#0a000000" : "transparent"
    }
    Text {
        anchors.centerIn: parent
        text: button.icon
        font.family: MongolIcons.family
        font.pixelSize: button.iconSize
        color: button.iconColor
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    ClickTap {
        id: tap
        onTapped: button.clicked()
    }
    FocusRing {
        radius: width / 2
    }
    MongolTooltip {
        text: button.tooltip
        visible: hover.hovered && text.length > 0
    }
}
