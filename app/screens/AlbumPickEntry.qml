import QtQuick
import Mongol
import Tavelo.Shell

// One entry of the album picker: a 50 by 50 picture with the name under it; the
// "create_new_album" entry has a plus sign on an empty picture.
Item {
    id: cell
    property bool creates: false
    property string picture
    property string label
    signal chosen

    width: 66

    CorvaneImage {
        id: image
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        width: 50
        height: 50
        radius: 8
        source: cell.picture
    }
    Text {
        anchors.centerIn: image
        visible: cell.creates
        text: MongolIcons.add
        font.family: MongolIcons.family
        font.pixelSize: 28
        color: "#8a000000"
    }
    MongolText {
        anchors.top: image.bottom
        anchors.topMargin: 6
        anchors.horizontalCenter: parent.horizontalCenter
        height: cell.height - image.height - 22
        maxLines: 1
        elide: Qt.ElideRight
        text: cell.label
        font.pixelSize: 14
        color: "#de000000"
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    ClickTap {
        onTapped: cell.chosen()
    }
}
