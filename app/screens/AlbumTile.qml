pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Shell

// A tile of a sideways list of albums or singers: the picture on top, the title and subtitle
// running down beside each other, and the "delete" menu at the bottom where one is offered.
Item {
    id: tile

    // The picture's address; a list's "photos" role.
    required property string photos
    property string title
    property string subtitle
    property bool deletable: false
    signal tapped
    signal deleteRequested

    objectName: "albumTile"
    width: Math.max(66, texts.width + 16)

    // Title and subtitle, as the clipboard and assistive technology get them.
    readonly property string copyText: [tile.title, tile.subtitle].filter(t => t.length > 0).join(" ")
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: MenkExport.spoken(tile.copyText)
    Accessible.onPressAction: tile.tapped()
    Keys.onSpacePressed: tile.tapped()
    Keys.onReturnPressed: tile.tapped()
    Keys.onEnterPressed: tile.tapped()

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: hover.hovered ? "#0a000000" : "transparent"
    }

    CorvaneImage {
        id: picture
        anchors.top: parent.top
        anchors.topMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: 50
        height: 50
        radius: 8
        source: tile.photos
    }

    Row {
        id: texts
        anchors.top: picture.bottom
        anchors.topMargin: 10
        anchors.bottom: menuButton.top
        anchors.bottomMargin: 4
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4

        MongolText {
            objectName: "albumTileTitle"
            height: parent.height
            maxLines: 1
            elide: Qt.ElideRight
            text: tile.title
            font.pixelSize: 16
            color: "#de000000"
        }
        MongolText {
            objectName: "albumTileSubtitle"
            visible: text.length > 0
            height: parent.height
            maxLines: 1
            elide: Qt.ElideRight
            text: tile.subtitle
            font.pixelSize: 13
            color: "#8a000000"
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    ClickTap {
        onTapped: tile.tapped()
    }
    CopyMenu {
        text: tile.copyText
    }
    FocusRing {}

    Item {
        id: menuButton
        objectName: "albumTileMenu"
        visible: tile.deletable
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: 30
        height: visible ? 30 : 0

        Text {
            anchors.centerIn: parent
            text: MongolIcons.moreVert
            font.family: MongolIcons.family
            font.pixelSize: 18
            color: "#8a000000"
        }
        HoverHandler {
            id: menuHover
        }
        ClickTap {
            onTapped: menu.popup()
        }
        MongolTooltip {
            text: Tr.t("more")
            visible: menuHover.hovered
        }
        MongolPopupMenu {
            id: menu
            MongolMenuItem {
                objectName: "albumTileDelete"
                text: Tr.t("delete")
                onTriggered: tile.deleteRequested()
            }
        }
    }
}
