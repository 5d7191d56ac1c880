pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Mongol
import Tavelo.Playback
import Tavelo.Shell
import Tavelo.Screens

// The strip at the bottom of every page and of the playing page: previous, play or pause,
// next, the cover (opens the playing page), the position with its slider, then volume, play
// mode and the queue.
Item {
    id: bar

    readonly property color hint: "#8a000000"

    objectName: "playingBar"
    implicitHeight: 60

    // An icon that does something when clicked.
    component BarIcon: Item {
        id: control
        property string icon
        property int size: 16
        property color color: bar.hint
        // The translated name for assistive technology.
        property string name
        signal clicked

        width: Math.max(size, 24)
        height: Math.max(size, 24)
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: MenkExport.spoken(control.name)
        Accessible.onPressAction: control.clicked()
        Keys.onSpacePressed: control.clicked()
        Keys.onReturnPressed: control.clicked()
        Keys.onEnterPressed: control.clicked()

        Text {
            anchors.centerIn: parent
            text: control.icon
            font.family: MongolIcons.family
            font.pixelSize: control.size
            color: control.color
        }
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
        ClickTap {
            onTapped: control.clicked()
        }
        FocusRing {}
    }

    // The current song's picture; on hover a dark layer with an arrow that says where a click
    // takes the playing page (down while it is open, up while it is closed).
    component Cover: Item {
        id: cover
        property string image
        property bool expanded

        width: 40
        height: 40

        CorvaneImage {
            anchors.fill: parent
            radius: 8
            source: cover.image
        }
        Rectangle {
            objectName: "coverLayer"
            anchors.fill: parent
            radius: 8
            color: "#66000000"
            visible: hover.hovered

            Text {
                objectName: "coverArrow"
                anchors.centerIn: parent
                text: cover.expanded ? MongolIcons.doubleArrowDown : MongolIcons.doubleArrowUp
                font.family: MongolIcons.family
                font.pixelSize: 24
                color: "white"
            }
        }
        HoverHandler {
            id: hover
            cursorShape: Qt.PointingHandCursor
        }
        ClickTap {
            onTapped: FrameUtil.openPlaying()
        }
    }

    Row {
        id: transport
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        BarIcon {
            objectName: "previousButton"
            name: Tr.t("previous")
            anchors.verticalCenter: parent.verticalCenter
            icon: MongolIcons.skipPrevious
            size: 30
            color: Theme.primary
            onClicked: PlayService.playPrevious()
        }
        BarIcon {
            objectName: "playPauseButton"
            name: PlayService.playing ? Tr.t("pause") : Tr.t("play")
            anchors.verticalCenter: parent.verticalCenter
            icon: PlayService.playing ? MongolIcons.pauseCircle : MongolIcons.playCircle
            size: 50
            color: Theme.primary
            onClicked: PlayService.playOrPauseNow()
        }
        BarIcon {
            objectName: "nextButton"
            name: Tr.t("next")
            anchors.verticalCenter: parent.verticalCenter
            icon: MongolIcons.skipNext
            size: 30
            color: Theme.primary
            onClicked: PlayService.playNext()
        }
    }

    Cover {
        id: cover
        objectName: "playingCover"
        anchors.left: transport.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        image: PlayService.currentSong.photos ?? ""
        expanded: Playing.playingShowing
    }

    // The position: the engine's at the top left, the length at the top right, and the slider,
    // which shows the dragged position while the user drags it.
    Item {
        id: progress
        objectName: "playingProgress"
        anchors.left: cover.right
        anchors.leftMargin: 16
        anchors.right: tools.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        height: 40

        Text {
            objectName: "positionText"
            anchors.left: parent.left
            anchors.top: parent.top
            text: DurationUtil.mmssOf(PlayService.position)
            font.pixelSize: 12
            color: bar.hint
        }
        Text {
            objectName: "durationText"
            anchors.right: parent.right
            anchors.top: parent.top
            text: DurationUtil.mmssOf(PlayService.duration)
            font.pixelSize: 12
            color: bar.hint
        }
        Slider {
            id: slider
            objectName: "positionSlider"
            Accessible.name: MenkExport.spoken(Tr.t("position"))
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 20
            padding: 0
            from: 0
            to: Math.max(1, Math.trunc(PlayService.duration))
            value: Math.trunc(SeekBarController.shownPosition)
            onPressedChanged: pressed ? SeekBarController.startSeek(value) : SeekBarController.endSeekNow(value)
            onMoved: SeekBarController.seeking(value)

            background: Rectangle {
                x: slider.leftPadding
                y: slider.topPadding + (slider.availableHeight - height) / 2
                width: slider.availableWidth
                height: Theme.sliderTrackHeight
                color: "#3d00A6A3"

                Rectangle {
                    width: slider.visualPosition * parent.width
                    height: parent.height
                    color: Theme.primary
                }
            }
            handle: Rectangle {
                x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                y: slider.topPadding + (slider.availableHeight - height) / 2
                width: 2 * Theme.sliderThumbRadius
                height: width
                radius: width / 2
                color: Theme.primary
            }
        }
    }

    Row {
        id: tools
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        BarIcon {
            id: volumeButton
            objectName: "volumeButton"
            name: Tr.t("volume")
            icon: PlayService.volume > 0 ? MongolIcons.volumeUp : MongolIcons.volumeOff
            onClicked: volumePanel.open()

            FloatingPanel {
                id: volumePanel
                objectName: "volumePanel"
                width: 40
                height: 150

                Slider {
                    id: volumeSlider
                    objectName: "volumeSlider"
                    Accessible.name: MenkExport.spoken(Tr.t("volume"))
                    anchors.fill: parent
                    anchors.topMargin: 10
                    anchors.bottomMargin: 10
                    orientation: Qt.Vertical
                    from: 0
                    to: 1
                    value: PlayService.volume
                    onMoved: PlayService.volume = value
                }
            }
        }
        BarIcon {
            objectName: "modeButton"
            name: Tr.t("play_mode")
            icon: PlayModeIcon.of(PlayService.playMode)
            onClicked: PlayService.changeMode()
        }
        BarIcon {
            id: queueButton
            objectName: "queueButton"
            name: Tr.t("queue")
            icon: MongolIcons.assessment
            onClicked: queuePanel.open()

            FloatingPanel {
                id: queuePanel
                objectName: "queuePanel"
                width: 600
                height: 300

                PlayingList {
                    anchors.fill: parent
                }
            }
        }
    }
}
