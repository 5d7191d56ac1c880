import QtQuick
import QtQuick.Templates as T
import Mongol

// A popup menu whose entries stand side by side, left to right, each a vertical label:
//   MongolPopupMenu { MongolMenuItem { text: …; onTriggered: … } }
T.Menu {
    id: control

    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
    padding: 4
    margins: 0
    font.family: "OnonSans"
    font.pixelSize: 14

    delegate: MongolMenuItem { }

    contentItem: ListView {
        implicitWidth: contentWidth
        implicitHeight: contentItem.childrenRect.height
        model: control.contentModel
        orientation: ListView.Horizontal
        interactive: false
        clip: true
        currentIndex: control.currentIndex
    }

    background: Rectangle {
        implicitWidth: 40
        implicitHeight: 80
        color: "white"
        radius: 4
        border.color: "#1F000000"
    }
}
