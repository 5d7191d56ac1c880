import QtQuick

// The licence line at the foot of the page, in ordinary horizontal text.
Item {
    id: line

    required property string text

    objectName: "certificateModule"
    height: label.implicitHeight + 24

    Text {
        id: label
        objectName: "certificateText"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 8
        width: Math.min(implicitWidth, parent.width)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: line.text
        font.pixelSize: 12
        color: Qt.rgba(0, 0, 0, 0.3)
    }
}
