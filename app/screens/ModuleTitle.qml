import QtQuick
import Mongol
import Tavelo.Shell

// A section's title, running down, with the small "more" mark under it.
Item {
    id: title

    property string text
    property real maxExtent: 300
    signal clicked

    width: Math.max(label.implicitWidth, mark.implicitWidth)
    height: Math.min(label.implicitHeight, maxExtent) + 4 + mark.implicitHeight

    MongolText {
        id: label
        objectName: "moduleTitleText"
        anchors.horizontalCenter: parent.horizontalCenter
        height: title.maxExtent
        maxLines: 1
        elide: Qt.ElideRight
        text: title.text
        font.family: "MenkQagan"
        font.pixelSize: 22
        font.weight: Font.Medium
        color: "#de000000"
    }
    Text {
        id: mark
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.min(label.implicitHeight, title.maxExtent) + 4
        text: MongolIcons.expandMore
        font.family: MongolIcons.family
        font.pixelSize: 10
        color: "#8a000000"
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    ClickTap {
        onTapped: title.clicked()
    }
}
