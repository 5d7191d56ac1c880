import QtQuick
import QtQuick.Controls.Basic
import Mongol

// A tooltip whose text runs top to bottom, shown beside its parent.
ToolTip {
    id: tip

    // Set by the owner: whether the pointer rests on it.
    property bool shown: false

    visible: shown && text.length > 0
    delay: 500
    x: parent ? parent.width + 4 : 0
    y: parent ? (parent.height - height) / 2 : 0
    padding: 6
    background: Rectangle {
        radius: 4
        color: "#e6616161"
    }
    contentItem: MongolText {
        text: tip.text
        color: "white"
        font.pixelSize: 13
    }
}
