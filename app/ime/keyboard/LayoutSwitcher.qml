pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Ime

// The small floating card beside the focused field: the keyboard icon shows the on-screen
// keys, the layout's name (read top to bottom) switches to the next layout.
Rectangle {
    id: card

    required property EmbedKeyboardState keyboard
    // The three parts spread evenly from top to bottom.
    readonly property real gap: Math.max(0, (height - icon.height - divider.height - name.implicitHeight) / 4)

    objectName: "layoutSwitcher"
    // The card floats above the window, so it follows the keyboard's own visibility too.
    visible: keyboard.switcherShown && keyboard.visible
    x: keyboard.switcherRect.x
    y: keyboard.switcherRect.y
    width: keyboard.switcherRect.width
    height: keyboard.switcherRect.height
    z: 1000
    radius: 6
    color: "white"
    border.color: "#1F000000"

    Text {
        id: icon
        anchors.horizontalCenter: parent.horizontalCenter
        y: card.gap
        height: 20
        text: MongolIcons.keyboard
        font.family: MongolIcons.family
        font.pixelSize: 20
        color: "#8A000000"
    }
    Rectangle {
        id: divider
        anchors.horizontalCenter: parent.horizontalCenter
        y: icon.y + icon.height + card.gap
        width: card.width - 8
        height: 1
        color: "#1F000000"
    }
    MongolText {
        id: name
        anchors.horizontalCenter: parent.horizontalCenter
        y: divider.y + divider.height + card.gap
        text: card.keyboard.switcherName
        font: card.keyboard.switcherFont
        color: "#DE000000"
    }
    MouseArea {
        objectName: "switcherKeyboardIcon"
        width: card.width
        height: divider.y
        onClicked: card.keyboard.tapKeyboardIcon()
    }
    MouseArea {
        objectName: "switcherName"
        y: divider.y + divider.height
        width: card.width
        height: card.height - y
        onClicked: card.keyboard.tapLayoutName()
    }
}
