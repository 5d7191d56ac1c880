pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Shell
import Tavelo.Screens

// A section of singers or albums: its title, and beside it the items four to a row, each a
// rounded square picture with its name running down beside it.
Item {
    id: section

    required property HomeController controller
    required property int moduleIndex
    required property string title
    required property var items

    objectName: "gridModule"
    height: Math.max(heading.height, grid.height) + 24

    ModuleTitle {
        id: heading
        text: section.title
        maxExtent: Math.max(120, grid.height)
        onClicked: section.controller.openMore(section.moduleIndex)
    }

    Grid {
        id: grid
        objectName: "moduleGrid"
        readonly property real cellWidth: Math.floor(width / 4)
        readonly property real side: Math.max(20, cellWidth - 50)
        anchors.left: heading.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        columns: 4
        rowSpacing: 10

        Repeater {
            model: section.items

            Item {
                id: cell
                required property var modelData
                required property int index
                objectName: "gridCell"
                width: grid.cellWidth
                height: grid.side

                CorvaneImage {
                    id: picture
                    width: grid.side
                    height: grid.side
                    radius: 8
                    source: cell.modelData.photos
                }
                MongolText {
                    objectName: "gridCellText"
                    anchors.left: picture.right
                    anchors.leftMargin: 6
                    height: grid.side
                    maxLines: 2
                    elide: Qt.ElideRight
                    text: cell.modelData.text
                    font.pixelSize: 14
                    color: "#de000000"
                }

                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
                ClickTap {
                    onTapped: section.controller.openItem(section.moduleIndex, cell.index)
                }
            }
        }
    }
}
