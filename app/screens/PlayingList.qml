pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Playback
import Tavelo.Shell
import Tavelo.Screens

// The queue, one tile per song, sideways. The song that plays is drawn in the primary colour
// and can be neither tapped nor deleted; the others play on a tap and have a menu.
SideList {
    id: list

    objectName: "playingList"
    spacing: 0
    model: PlayService.queue

    delegate: MongolListTile {
        id: tile
        required property string songId
        required property string name
        required property string singer
        required property bool isCurrent

        objectName: tile.isCurrent ? "queueCurrent" : "queueTile"
        height: ListView.view.height
        selectedColor: "transparent"
        enabled: !tile.isCurrent
        onClicked: PlayService.playQueued(tile.songId)

        title: MongolText {
            text: tile.name
            maxLines: 1
            elide: Qt.ElideRight
            font.pixelSize: 16
            color: tile.isCurrent ? Theme.primary : "#de000000"
        }
        subtitle: MongolText {
            text: tile.singer
            maxLines: 1
            elide: Qt.ElideRight
            font.pixelSize: 14
            color: tile.isCurrent ? Theme.primary : "#8a000000"
        }
        trailing: MoreMenuButton {
            objectName: "queueMore"
            visible: !tile.isCurrent

            MongolMenuItem {
                objectName: "menuListen"
                text: Tr.t("listen")
                onTriggered: PlayService.playQueued(tile.songId)
            }
            MongolMenuItem {
                objectName: "menuDelete"
                text: Tr.t("delete")
                onTriggered: PlayService.remove(tile.songId)
            }
        }
    }
}
