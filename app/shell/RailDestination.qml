import QtQuick
import Mongol
import Tavelo.Shell

// One destination of the rail: an icon (or the user's picture) with a vertical tooltip.
Item {
    id: destination

    required property int position
    property string icon
    property string tooltip
    // The user's picture instead of the icon, when not empty.
    property string avatar
    property bool selected: false
    signal clicked

    width: 72
    height: 64
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTab
    Accessible.name: MenkExport.spoken(destination.tooltip)
    Accessible.selected: destination.selected
    Accessible.onPressAction: destination.clicked()
    Keys.onSpacePressed: destination.clicked()
    Keys.onReturnPressed: destination.clicked()
    Keys.onEnterPressed: destination.clicked()
    onClicked: FrameUtil.onDestinationClick(destination.position)

    Rectangle {
        anchors.centerIn: parent
        width: 48
        height: 48
        radius: 24
        color: destination.selected ? Qt.rgba(0, 0.651, 0.639, 0.12)
                                    : hover.hovered ? "#0f000000" : "transparent"
    }

    Text {
        objectName: "destinationIcon"
        anchors.centerIn: parent
        visible: destination.avatar.length === 0
        text: destination.icon
        font.family: MongolIcons.family
        font.pixelSize: 24
        color: destination.selected ? Theme.primary : "#a3000000"
    }

    CorvaneImage {
        objectName: "destinationAvatar"
        anchors.centerIn: parent
        visible: destination.avatar.length > 0
        width: 36
        height: 36
        radius: 18
        source: destination.avatar
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    ClickTap {
        onTapped: FrameUtil.onDestinationClick(destination.position)
    }

    FocusRing {}

    MongolTooltip {
        objectName: "destinationTooltip"
        text: destination.tooltip
        visible: hover.hovered && text.length > 0
    }
}
