pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Shell
import Tavelo.Screens

// The song row of every song list: picture, name and singer as vertical texts, and, unless
// it is the song that plays, a menu to play it, queue it next or (where given) delete it.
MongolListTile {
    id: item

    // The song as its JSON members: id, ids, name, sn, photos, vip.
    required property var song
    // This is the song that plays: its texts in the primary colour, and no menu.
    property bool selected: false
    property bool showSinger: true
    property bool showImage: true
    // Whether a tap does anything (then `tapped` is emitted).
    property bool tapEnabled: true
    // Whether the menu offers "delete" (then `deleteRequested` is emitted).
    property bool deletable: false
    signal tapped
    signal deleteRequested

    objectName: "songItem"
    selectedColor: "transparent"
    hoverColor: tapEnabled ? "#0a000000" : "transparent"
    onClicked: if (item.tapEnabled) item.tapped()

    // Title and singer, as the clipboard and assistive technology get them.
    readonly property string copyText: [item.song.name ?? "", item.showSinger ? item.song.sn ?? "" : ""].filter(
                                           t => t.length > 0).join(" ")
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: MenkExport.spoken(item.copyText)
    Accessible.onPressAction: item.clicked()
    Keys.onSpacePressed: item.clicked()
    Keys.onReturnPressed: item.clicked()
    Keys.onEnterPressed: item.clicked()

    CopyMenu {
        text: item.copyText
    }
    FocusRing {}

    leading: CorvaneImage {
        objectName: "songItemImage"
        visible: item.showImage
        width: 50
        height: 50
        radius: 8
        source: item.song.photos ?? ""
    }
    title: MongolText {
        objectName: "songItemName"
        text: item.song.name ?? ""
        maxLines: 1
        elide: Qt.ElideRight
        font.pixelSize: 16
        color: item.selected ? Theme.primary : "#de000000"
    }
    subtitle: MongolText {
        objectName: "songItemSinger"
        visible: item.showSinger
        text: item.song.sn ?? ""
        maxLines: 1
        elide: Qt.ElideRight
        font.pixelSize: 14
        color: item.selected ? Theme.primary : "#8a000000"
    }
    trailing: MoreMenuButton {
        objectName: "songItemMore"
        visible: !item.selected

        MongolMenuItem {
            objectName: "menuListen"
            text: Tr.t("listen")
            onTriggered: SongActions.listen(item.song)
        }
        MongolMenuItem {
            objectName: "menuListenNext"
            text: Tr.t("listen_next")
            onTriggered: SongActions.listenNext(item.song)
        }
        MongolMenuItem {
            objectName: "menuDelete"
            text: Tr.t("delete")
            // Sized by the flag, not by `visible`: an entry is invisible until its menu opens,
            // and one sized by that would take its width a frame late, over its neighbour.
            visible: item.deletable
            height: item.deletable ? implicitHeight : 0
            width: item.deletable ? implicitWidth : 0
            onTriggered: item.deleteRequested()
        }
    }
}
