import QtQuick

// One corner of the resize frame: an L of two strips `margin` deep, each reaching `2 * margin`
// along its side of the window, that both resize from the corner's two edges.
Item {
    id: corner

    required property int edges
    required property int margin
    property int cursorShape: Qt.ArrowCursor

    readonly property bool atTop: (corner.edges & Qt.TopEdge) !== 0
    readonly property bool atLeft: (corner.edges & Qt.LeftEdge) !== 0

    width: 2 * corner.margin
    height: 2 * corner.margin

    // Along the top or bottom edge.
    ResizeHandle {
        edges: corner.edges
        cursorShape: corner.cursorShape
        x: 0
        y: corner.atTop ? 0 : corner.margin
        width: corner.width
        height: corner.margin
    }
    // Along the side, the rest of the corner's length.
    ResizeHandle {
        edges: corner.edges
        cursorShape: corner.cursorShape
        x: corner.atLeft ? 0 : corner.margin
        y: corner.atTop ? corner.margin : 0
        width: corner.margin
        height: corner.margin
    }
}
