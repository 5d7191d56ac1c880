pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Account
import Tavelo.Shell

// The navigation rail: logo, the three destinations, and the song now playing. It scrolls
// when the window is too low for it.
Rectangle {
    id: rail

    // Position of the highlighted destination, -1 for none.
    property int tab: -1

    color: Theme.surface

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: scroller.width

            Item {
                width: 1
                height: 30
            }

            CorvaneImage {
                objectName: "railLogo"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 40
                radius: 8
                source: "qrc:/qt/qml/Tavelo/Shell/images/logo.png"
            }

            Item {
                width: 1
                height: 12
            }

            Repeater {
                model: FrameUtil.tabs

                RailDestination {
                    required property var modelData
                    objectName: "railDestination" + modelData.position
                    anchors.horizontalCenter: parent.horizontalCenter
                    position: modelData.position
                    tooltip: Tr.t(modelData.tooltipKey)
                    icon: modelData.icon
                    avatar: modelData.isMe ? UserUtil.cover : ""
                    selected: modelData.position === rail.tab
                }
            }

            Item {
                width: 1
                height: 20
            }

            CorvaneImage {
                objectName: "railCover"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 40
                radius: 8
                source: NowPlaying.hasSong ? NowPlaying.cover : NowPlaying.placeholderCover

                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
                ClickTap {
                    onTapped: FrameUtil.openPlaying()
                }
            }

            Item {
                width: 1
                height: 8
            }

            Row {
                objectName: "railSongTexts"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 2

                MongolText {
                    objectName: "railSongName"
                    height: 200
                    width: implicitWidth
                    maxLines: 1
                    elide: Qt.ElideRight
                    font.pixelSize: 14
                    color: "#de000000"
                    text: NowPlaying.hasSong ? NowPlaying.name : Tr.t("empty_content")
                }
                MongolText {
                    objectName: "railSongSinger"
                    height: 200
                    width: implicitWidth
                    maxLines: 1
                    elide: Qt.ElideRight
                    font.pixelSize: 12
                    color: "#8a000000"
                    text: NowPlaying.hasSong ? NowPlaying.singer : Tr.t("select_content_to_listen")
                }
            }

            Item {
                width: 1
                height: 16
            }
        }
    }
}
