pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Shell
import Tavelo.Screens

// One album: its header (picture, description, the collect button), then its songs.
Item {
    id: page

    required property AlbumController controller

    Obm {
        anchors.fill: parent
        controller: page.controller

        SideRow {
            id: songList
            objectName: "albumSongs"
            anchors.fill: parent
            Row {
                objectName: "albumHeader"
                height: songList.height
                spacing: 12
                rightPadding: 12

                CorvaneImage {
                    objectName: "albumCover"
                    width: 200
                    height: 200
                    radius: 8
                    source: page.controller.album.photos ?? ""
                }
                MongolText {
                    objectName: "albumResume"
                    height: parent.height
                    text: page.controller.album.resume ?? ""
                    font.pixelSize: 24
                    color: "#de000000"
                }
                MongolButton {
                    objectName: "favoriteButton"
                    variant: MongolButton.Outlined
                    iconText: page.controller.favorite ? MongolIcons.bookmark : MongolIcons.bookmarkBorder
                    iconSize: 20
                    text: page.controller.favoriteLabel
                    onClicked: page.controller.onToggleFavorite()
                }
            }

            Repeater {
                model: page.controller.songs

                SongItem {
                    required property var modelData
                    required property int index
                    height: songList.height
                    song: modelData
                    selected: modelData.id === NowPlaying.songId
                    deletable: page.controller.canDelete
                    onTapped: page.controller.play(index)
                    onDeleteRequested: page.controller.onDeleteMusic(modelData.id)
                }
            }
        }
    }
}
