pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Shell
import Tavelo.Screens

// Four columns of seven Mongolian initials, the last key for all of them. The selected key is
// filled; pressing another one reports its letter code.
Item {
    id: board

    signal letterChosen(string chars)

    readonly property LetterBoardState state: LetterBoardState {
        onLetterChosen: chars => board.letterChosen(chars)
    }
    readonly property real keyWidth: 36

    width: 4 * keyWidth + 3 * 5 + 5

    Row {
        anchors.fill: parent
        anchors.topMargin: 16
        anchors.bottomMargin: 16
        anchors.rightMargin: 5
        spacing: 5

        Repeater {
            model: 4

            Column {
                id: column
                required property int index
                readonly property real keyHeight: Math.max(24, (height - 6 * 5) / 7)
                width: board.keyWidth
                height: parent.height
                spacing: 5

                Repeater {
                    model: 7

                    Rectangle {
                        id: key
                        required property int index
                        readonly property int keyIndex: column.index * 7 + index
                        readonly property bool selected: board.state.selected === keyIndex
                        objectName: "letterKey"
                        width: board.keyWidth
                        height: column.keyHeight
                        radius: 4
                        color: selected ? Theme.primary : hover.hovered ? "#0f00A6A3" : "transparent"
                        border.width: selected ? 0 : 1
                        border.color: "#6600A6A3"

                        MongolText {
                            anchors.centerIn: parent
                            text: board.state.keys[key.keyIndex].label
                            font.pixelSize: 15
                            color: key.selected ? "white" : Theme.primary
                        }
                        HoverHandler {
                            id: hover
                            cursorShape: key.selected ? Qt.ArrowCursor : Qt.PointingHandCursor
                        }
                        ClickTap {
                            onTapped: board.state.press(key.keyIndex)
                        }
                    }
                }
            }
        }
    }
}
