pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Shell
import Tavelo.Screens

// One singer: picture, name and description, then the songs. Rows are made as they scroll
// into view.
Item {
    id: page

    required property SingerController controller

    Obm {
        anchors.fill: parent
        controller: page.controller

        SideList {
            id: songList
            objectName: "singerSongs"
            anchors.fill: parent
            model: page.controller.songs

            leading: Row {
                objectName: "singerHeader"
                height: songList.height
                spacing: 12
                rightPadding: 12 + songList.spacing

                CorvaneImage {
                    objectName: "singerPicture"
                    width: 200
                    height: 200
                    radius: 8
                    source: page.controller.singer.photos ?? ""
                }
                MongolText {
                    objectName: "singerName"
                    height: parent.height
                    text: page.controller.singer.name ?? ""
                    font.pixelSize: 24
                    color: "#de000000"
                }
                MongolText {
                    objectName: "singerResume"
                    visible: text.length > 0
                    height: parent.height
                    text: page.controller.singer.resume ?? ""
                    font.pixelSize: 14
                    color: "#8a000000"
                }
            }

            delegate: SongItem {
                required property int index
                height: ListView.view.height
                showImage: false
                showSinger: false
                selected: song.id === NowPlaying.songId
                onTapped: page.controller.play(index)
            }
        }
    }
}
