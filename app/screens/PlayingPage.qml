import QtQuick
import Mongol
import Tavelo.Playback
import Tavelo.Shell
import Tavelo.Screens
import Tavelo.WindowFrame

// The playing page: a full-window layer that slides up over the application, with its own
// title strip and border, the cover on a disc, like / add to album / share, the lyrics, and a
// playing bar at the bottom.
Item {
    id: page

    required property PlayingController controller

    objectName: "playingPage"
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    Item {
        id: sheet
        objectName: "playingSheet"
        width: page.width
        height: page.height
        y: 1000

        NumberAnimation {
            id: slide
            target: sheet
            property: "y"
            duration: 500
            to: page.controller && page.controller.shown ? 0 : 1000
            onToChanged: slide.restart()
            onFinished: page.controller.onSlideEnded()
        }
        Connections {
            target: page.controller
            function onAlbumPickerRequested() { albumPanel.open() }
        }

        Rectangle {
            anchors.fill: parent
            color: Theme.pageBackground
        }
        // Takes the clicks and the wheel that would otherwise reach the pages underneath.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }

        TitleStrip {
            id: strip
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            height: 32
        }

        Item {
            id: body
            anchors.top: strip.bottom
            anchors.bottom: bar.top
            anchors.left: parent.left
            anchors.right: parent.right

            Text {
                objectName: "collapseButton"
                x: 16
                y: 4
                text: MongolIcons.expandMore
                font.family: MongolIcons.family
                font.pixelSize: 15
                color: "#8a000000"

                // A small target is hard to hit: the tap area reaches beyond the glyph.
                Item {
                    anchors.centerIn: parent
                    width: 32
                    height: 32
                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }
                    ClickTap {
                        onTapped: page.controller.collapse()
                    }
                }
            }

            Column {
                id: centre
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.verticalCenter: parent.verticalCenter
                spacing: 20

                Item {
                    objectName: "disc"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 250
                    height: 250

                    Image {
                        anchors.fill: parent
                        source: "images/disk.svg"
                        sourceSize: Qt.size(250, 250)
                    }
                    CorvaneImage {
                        objectName: "discCover"
                        anchors.centerIn: parent
                        width: 126
                        height: 126
                        radius: 63
                        source: PlayService.currentSong.photos ?? ""
                    }
                }

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 30

                    CircleIconButton {
                        objectName: "likeButton"
                        icon: PlayService.isLike ? MongolIcons.favorite : MongolIcons.favoriteBorder
                        iconSize: PlayService.isLike ? 24 : 20
                        iconColor: PlayService.isLike ? Theme.error : "#de000000"
                        tooltip: Tr.t("like")
                        onClicked: PlayService.toggleLikeNow()
                    }
                    CircleIconButton {
                        id: addAlbumButton
                        objectName: "addAlbumButton"
                        icon: MongolIcons.playlistAdd
                        iconSize: 20
                        tooltip: Tr.t("favorite_2_album")
                        onClicked: page.controller.onAddAlbumClicked()

                        FloatingPanel {
                            id: albumPanel
                            objectName: "albumPanel"
                            width: 300
                            height: 300

                            AddAlbum {
                                anchors.fill: parent
                                controller: page.controller ? page.controller.albumPicker : null
                                onPicked: albumId => {
                                    albumPanel.close()
                                    page.controller.onAlbumPicked(albumId)
                                }
                            }
                        }
                    }
                    CircleIconButton {
                        objectName: "shareButton"
                        icon: MongolIcons.share
                        iconSize: 20
                        tooltip: Tr.t("share")
                        onClicked: page.controller.share()
                    }
                }
            }

            Lrc {
                objectName: "lrcList"
                anchors.left: centre.right
                anchors.leftMargin: 40
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, Math.min(500, body.width - centre.x - centre.width - 60))
                height: 300
            }
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: bar.top
            height: 1
            color: "#14000000"
            visible: bar.height > 0
        }
        PlayingBar {
            id: bar
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: WindowFrame.wide ? 60 : 0
            visible: height > 0
        }

        Rectangle {
            anchors.fill: parent
            color: "transparent"
            border.color: "#9e9e9e"
            border.width: 1
        }
    }

    // The page starts below the window; it slides up once that first frame is out.
    Connections {
        target: page.Window.window
        // The controller goes before its view when the window closes.
        enabled: page.controller !== null && page.controller.awaitingFrame
        function onFrameSwapped() { page.controller.onFrameDrawn() }
    }
}
