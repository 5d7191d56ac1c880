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

    // A row, not a list view: a horizontal list view estimates its content width from the
    // entries laid out so far, which left the menu too narrow and an entry that grows after
    // opening on top of its neighbour. A menu has a handful of entries; a row lays out all.
    contentItem: Row {
        Repeater {
            model: control.contentModel
        }
    }

    background: Rectangle {
        implicitWidth: 40
        implicitHeight: 80
        color: "white"
        radius: 4
        border.color: "#1F000000"
    }
}
