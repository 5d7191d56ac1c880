pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Shell
import Tavelo.Screens

// One album: its header (picture, description, the collect button), then its songs. Rows are
// made as they scroll into view.
Item {
    id: page

    required property AlbumController controller

    Obm {
        anchors.fill: parent
        controller: page.controller

        SideList {
            id: songList
            objectName: "albumSongs"
            anchors.fill: parent
            model: page.controller.songs

            leading: Row {
                objectName: "albumHeader"
                height: songList.height
                spacing: 12
                rightPadding: 12 + songList.spacing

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

            delegate: SongItem {
                required property int index
                height: ListView.view.height
                selected: song.id === NowPlaying.songId
                deletable: page.controller.canDelete
                onTapped: page.controller.play(index)
                onDeleteRequested: page.controller.onDeleteMusic(song.id)
            }
        }
    }

    // Only frames that show the page as it is once its songs are in: not those the renderer
    // draws on its own for the loading indicator.
    DrawnFrames {
        window: page.Window.window
        active: page.controller !== null && page.controller.awaitingFrame
        onDrawn: page.controller.onFrameDrawn()
    }
}
