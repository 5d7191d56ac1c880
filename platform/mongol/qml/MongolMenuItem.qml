import QtQuick
import QtQuick.Templates as T
import Mongol

// One entry of a MongolPopupMenu: a vertical label.
T.MenuItem {
    id: control

    // A width of its own keeps Menu from stretching the entry across the whole menu.
    width: implicitWidth
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
    leftPadding: 10
    rightPadding: 10
    topPadding: 14
    bottomPadding: 14
    hoverEnabled: true
    font.family: "OnonSans"
    font.pixelSize: 14

    contentItem: MongolText {
        text: control.text
        font: control.font
        color: control.enabled ? "black" : "#61000000"
    }

    background: Rectangle {
        color: control.down ? "#1F000000" : control.highlighted || control.hovered ? "#0F000000" : "transparent"
    }
}
