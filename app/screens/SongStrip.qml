pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Shell
import Tavelo.Screens

// A section of songs: its title, and beside it a strip of cards that scrolls sideways, by
// dragging or with the mouse wheel.
Item {
    id: section

    required property HomeController controller
    required property int moduleIndex
    required property string title
    required property var items

    objectName: "songModule"
    height: 300 + 24

    ModuleTitle {
        id: heading
        text: section.title
        maxExtent: 280
        onClicked: section.controller.openMore(section.moduleIndex)
    }

    ListView {
        id: strip
        objectName: "songStrip"
        anchors.left: heading.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        height: 300
        orientation: ListView.Horizontal
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: section.items

        delegate: Item {
            id: card
            required property var modelData
            required property int index
            objectName: "songCard"
            width: 90
            height: 300

            // Title and singer, as the clipboard and assistive technology get them.
            readonly property string copyText: [card.modelData.text ?? "", card.modelData.msg ?? ""].filter(
                                                   t => t.length > 0).join(" ")
            signal clicked
            onClicked: section.controller.openItem(section.moduleIndex, card.index)
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: MenkExport.spoken(card.copyText)
            Accessible.onPressAction: card.clicked()
            Keys.onSpacePressed: card.clicked()
            Keys.onReturnPressed: card.clicked()
            Keys.onEnterPressed: card.clicked()

            CorvaneImage {
                id: cover
                anchors.horizontalCenter: parent.horizontalCenter
                width: 70
                height: 70
                radius: 8
                source: card.modelData.photos
            }
            Row {
                anchors.top: cover.bottom
                anchors.topMargin: 8
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 2

                MongolText {
                    objectName: "songCardText"
                    height: 300 - 70 - 8
                    maxLines: 1
                    elide: Qt.ElideRight
                    text: card.modelData.text
                    font.pixelSize: 14
                    color: "#de000000"
                }
                MongolText {
                    objectName: "songCardMsg"
                    height: 300 - 70 - 8
                    maxLines: 1
                    elide: Qt.ElideRight
                    text: card.modelData.msg
                    font.pixelSize: 12
                    color: "#8a000000"
                }
            }

            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
            ClickTap {
                onTapped: card.clicked()
            }
            CopyMenu {
                text: card.copyText
            }
            FocusRing {}
        }

        MouseWheelHorizontalDispatcher {
            list: strip
        }
    }
}
