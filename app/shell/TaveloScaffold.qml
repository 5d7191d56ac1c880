pragma ComponentBehavior: Bound
import QtQuick
import Tavelo.Shell
import Tavelo.WindowFrame

// The frame of every main page: grey window border, the rail on the left, the top bar, the
// page content (top centre, at most 1050 wide) and the playing bar's strip along the bottom.
// The window's own title strip is the root's: it stays above dialogs. Pages that stand alone
// fill the window.
Item {
    id: scaffold

    // False for a route shown without the frame.
    property bool framed: true
    // Position of the tab to highlight on the rail, -1 for none.
    property int tab: -1
    // Where the navigator draws the pages.
    readonly property Item pageHost: pageHost
    readonly property Item rail: rail
    readonly property Item appBar: appBar
    readonly property Item content: content
    readonly property Item playingSlot: playingSlot

    Item {
        id: frame
        anchors.fill: parent
        anchors.margins: scaffold.framed ? 1 : 0

        Item {
            id: main
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: playingSlot.top

            Rail {
                id: rail
                visible: scaffold.framed
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                width: scaffold.framed ? 72 : 0
                tab: scaffold.tab
            }

            Rectangle {
                id: railEdge
                visible: scaffold.framed
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.left: rail.right
                width: scaffold.framed ? 1 : 0
                color: "#0f000000"
            }

            Item {
                id: page
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.left: railEdge.right
                anchors.right: parent.right

                CorvaneAppBar {
                    id: appBar
                    visible: scaffold.framed
                    anchors.top: parent.top
                    anchors.left: parent.left
                    anchors.right: parent.right
                    height: scaffold.framed ? 56 : 0
                }

                Rectangle {
                    anchors.top: appBar.bottom
                    anchors.bottom: parent.bottom
                    anchors.left: parent.left
                    anchors.right: parent.right
                    color: Theme.pageBackground

                    // At most 1050 wide, centred, its inner margins around the page.
                    Item {
                        id: content
                        anchors.top: parent.top
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: scaffold.framed ? Math.min(parent.width, 1050) : parent.width

                        Item {
                            id: pageHost
                            anchors.fill: parent
                            anchors.leftMargin: scaffold.framed ? 16 : 0
                            anchors.rightMargin: scaffold.framed ? 16 : 0
                            anchors.topMargin: scaffold.framed ? 10 : 0
                            anchors.bottomMargin: scaffold.framed ? 10 : 0
                        }
                    }
                }
            }
        }

        // The playing bar stands here, only while the window is wider than tall.
        Item {
            id: playingSlot
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: scaffold.framed && WindowFrame.wide ? 60 : 0
            visible: height > 0

            Rectangle {
                anchors.fill: parent
                color: Theme.surface
                Rectangle {
                    anchors.top: parent.top
                    anchors.left: parent.left
                    anchors.right: parent.right
                    height: 1
                    color: "#14000000"
                }
            }

            Loader {
                anchors.fill: parent
                // Bound to the frame's value, not to the Loader's own source, which the Loader
                // itself rewrites while it turns active: that was a binding loop.
                active: FrameUtil.playingBar.toString().length > 0
                source: FrameUtil.playingBar
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: scaffold.framed
        color: "transparent"
        border.color: "#9e9e9e"
        border.width: 1
    }
}
