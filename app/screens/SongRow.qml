pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Shell

// One song of a sideways song list: its picture on top (when shown), its name and singer
// running down, in the primary colour while it plays.
Item {
    id: row

    required property var song
    property bool selected: false
    property bool showImage: true
    property bool showSinger: true
    property bool tappable: true
    property bool deletable: false
    signal tapped
    signal deleteRequested

    objectName: "songRow"
    width: Math.max(showImage ? 60 : 0, texts.width + 12, menuButton.visible ? 30 : 0)

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: hover.hovered && row.tappable ? "#0a000000" : "transparent"
    }

    CorvaneImage {
        id: picture
        visible: row.showImage
        anchors.top: parent.top
        anchors.topMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: 50
        height: row.showImage ? 50 : 0
        radius: 8
        source: row.song.photos
    }

    Row {
        id: texts
        anchors.top: picture.bottom
        anchors.topMargin: 8
        anchors.bottom: menuButton.top
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 2

        MongolText {
            objectName: "songRowName"
            height: parent.height
            maxLines: 1
            elide: Qt.ElideRight
            text: row.song.name
            font.pixelSize: 15
            color: row.selected ? Theme.primary : "#de000000"
        }
        MongolText {
            objectName: "songRowSinger"
            visible: row.showSinger
            height: parent.height
            maxLines: 1
            elide: Qt.ElideRight
            text: row.song.sn
            font.pixelSize: 12
            color: row.selected ? Theme.primary : "#8a000000"
        }
    }

    HoverHandler {
        id: hover
        cursorShape: row.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    TapHandler {
        enabled: row.tappable
        onTapped: row.tapped()
    }

    Item {
        id: menuButton
        objectName: "songRowMenu"
        visible: row.deletable && !row.selected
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
        TapHandler {
            onTapped: menu.popup()
        }
        MongolPopupMenu {
            id: menu
            MongolMenuItem {
                objectName: "songRowDelete"
                text: Tr.t("delete")
                onTriggered: row.deleteRequested()
            }
        }
    }
}
