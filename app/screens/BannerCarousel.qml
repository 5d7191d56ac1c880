pragma ComponentBehavior: Bound
import QtQuick
import Tavelo.Shell
import Tavelo.Screens
import Tavelo.Kit

// The banner carousel: 500 × 200 pictures moving on by themselves, the centre one enlarged,
// endless in both directions, with a row of dots under it.
Item {
    id: banner

    required property HomeController controller
    required property int moduleIndex
    required property var items

    objectName: "bannerModule"
    height: 200 + 10 + 6 + 24

    readonly property alias carousel: carousel
    readonly property alias view: view
    // A button held down on a banner.
    property bool slideHeld: false

    CarouselController {
        id: carousel
        count: banner.items.length
        held: view.dragging || press.active || banner.slideHeld
        // Hidden pages (another route on top), any dialog (the playing page is one) and a
        // minimised window all stop the autoplay.
        shown: banner.visible && Navigator.dialogCount === 0
               && banner.Window.visibility !== Window.Minimized
               && banner.Window.visibility !== Window.Hidden
    }

    PathView {
        id: view
        objectName: "bannerView"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 200
        clip: true
        model: banner.items
        // Each banner takes 500 of the path. The path reaches just past what can be seen (a side
        // banner is drawn 350 wide), so that a banner comes in from out of sight; banners beyond
        // it would move, and be made, with every frame of a move without being seen.
        // Half the path, (2 × sideSlots + 1) × 250, reaches past half the width plus half a side
        // banner.
        readonly property int sideSlots: Math.max(1, Math.ceil((width / 2 - 75) / 500))
        pathItemCount: Math.min(2 * sideSlots + 1, Math.max(1, banner.items.length))
        readonly property real pathLength: pathItemCount * 500
        preferredHighlightBegin: 0.5
        preferredHighlightEnd: 0.5
        highlightRangeMode: PathView.StrictlyEnforceRange
        snapMode: PathView.SnapOneItem
        highlightMoveDuration: carousel.moveDuration
        interactive: banner.items.length > 1

        path: Path {
            startX: view.width / 2 - view.pathLength / 2
            startY: view.height / 2
            PathAttribute { name: "itemScale"; value: 0.7 }
            PathAttribute { name: "itemZ"; value: 0 }
            PathLine { x: view.width / 2 - 500; y: view.height / 2 }
            PathPercent { value: 0.5 - 500 / view.pathLength }
            PathAttribute { name: "itemScale"; value: 0.7 }
            PathAttribute { name: "itemZ"; value: 1 }
            PathLine { x: view.width / 2; y: view.height / 2 }
            PathPercent { value: 0.5 }
            PathAttribute { name: "itemScale"; value: 1.0 }
            PathAttribute { name: "itemZ"; value: 2 }
            PathLine { x: view.width / 2 + 500; y: view.height / 2 }
            PathPercent { value: 0.5 + 500 / view.pathLength }
            PathAttribute { name: "itemScale"; value: 0.7 }
            PathAttribute { name: "itemZ"; value: 1 }
            PathLine { x: view.width / 2 + view.pathLength / 2; y: view.height / 2 }
            PathPercent { value: 1.0 }
            PathAttribute { name: "itemScale"; value: 0.7 }
            PathAttribute { name: "itemZ"; value: 0 }
        }

        delegate: Item {
            id: slide
            required property var modelData
            required property int index
            objectName: "bannerSlide"
            width: 500
            height: 200
            // Undefined for a moment while the view places a new slide.
            scale: PathView.itemScale ?? 0.7
            z: PathView.itemZ ?? 0

            CorvaneImage {
                anchors.fill: parent
                radius: 8
                source: slide.modelData.photos
            }
            HoverHandler {
                cursorShape: slide.modelData.hasJump ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
            ClickTap {
                id: slideTap
                onTapped: banner.controller.openItem(banner.moduleIndex, slide.index)
                // The slide takes the press for itself; the view's watcher no longer sees it.
                onPressedChanged: banner.slideHeld = slideTap.pressed
            }
        }

        onCurrentIndexChanged: carousel.onPageChanged(currentIndex)

        // Watches, without taking anything from the view: a finger or button held down on it.
        PointHandler {
            id: press
        }
    }

    Binding {
        target: view
        property: "currentIndex"
        value: carousel.currentIndex
    }

    // The dots; the current one's colour slides from dot to dot, stretching like a worm.
    Item {
        id: dots
        objectName: "bannerDots"
        anchors.top: view.bottom
        anchors.topMargin: 10
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.max(0, banner.items.length * 14 - 8)
        height: 6

        Repeater {
            model: banner.items.length
            Rectangle {
                id: dot
                required property int index
                objectName: "bannerDot" + index
                x: index * 14
                width: 6
                height: 6
                radius: 3
                color: Qt.rgba(0, 0, 0, 0.1)

                // A larger target than the dot itself.
                Item {
                    anchors.centerIn: parent
                    width: 14
                    height: 18
                    ClickTap {
                        onTapped: carousel.goTo(dot.index)
                    }
                }
            }
        }

        Item {
            id: head
            x: carousel.currentIndex * 14
            Behavior on x {
                NumberAnimation { duration: 300; easing.type: Easing.OutCubic }
            }
        }
        Item {
            id: tail
            x: carousel.currentIndex * 14
            Behavior on x {
                NumberAnimation { duration: 300; easing.type: Easing.InCubic }
            }
        }
        Rectangle {
            objectName: "bannerDotHighlight"
            x: Math.min(head.x, tail.x)
            width: Math.abs(head.x - tail.x) + 6
            height: 6
            radius: 3
            color: Theme.primary
        }
    }
}
