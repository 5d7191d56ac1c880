pragma ComponentBehavior: Bound
import QtQuick
import Tavelo.Shell
import Tavelo.Screens

// The newest songs, playable from any of them.
Item {
    id: page

    required property NewSongsController controller

    Obm {
        anchors.fill: parent
        controller: page.controller

        SideList {
            objectName: "newSongList"
            anchors.fill: parent
            model: page.controller.items

            delegate: SongItem {
                required property int index
                height: ListView.view.height
                selected: song.id === NowPlaying.songId
                onTapped: page.controller.play(index)
            }
        }
    }
}
