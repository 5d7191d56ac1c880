pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Shell
import Tavelo.Screens

// One singer: picture, name and description, then the songs.
Item {
    id: page

    required property SingerController controller

    Obm {
        anchors.fill: parent
        controller: page.controller

        SideRow {
            id: songList
            objectName: "singerSongs"
            anchors.fill: parent
            Row {
                objectName: "singerHeader"
                height: songList.height
                spacing: 12
                rightPadding: 12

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

            Repeater {
                model: page.controller.songs

                SongItem {
                    required property var modelData
                    required property int index
                    height: songList.height
                    song: modelData
                    showImage: false
                    showSinger: false
                    selected: modelData.id === NowPlaying.songId
                    onTapped: page.controller.play(index)
                }
            }
        }
    }
}
