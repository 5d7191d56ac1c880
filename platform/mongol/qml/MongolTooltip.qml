import QtQuick
import QtQuick.Templates as T
import Mongol

// A tooltip with a vertical text, shown beside (right of) its parent.
T.ToolTip {
    id: control

    x: parent ? parent.width + 4 : 0
    y: parent ? (parent.height - height) / 2 : 0
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
    padding: 6
    delay: 500
    margins: 4
    font.family: "OnonSans"
    font.pixelSize: 12
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    contentItem: MongolText {
        text: control.text
        font: control.font
        color: "white"
    }

    background: Rectangle {
        color: "#E6616161"
        radius: 4
    }
}
