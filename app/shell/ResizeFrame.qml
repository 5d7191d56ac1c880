import QtQuick
import Tavelo.Shell
import Tavelo.WindowFrame

// The hit area along the frameless window's edges and corners that resizes it: a strip
// `margin` deep all round, and at each corner that strip's first `corner` pixels along both
// sides resize diagonally. Nothing inside the strip is covered: whatever lies under the window's
// edge (the title strip, its close button) starts `margin` pixels in.
Item {
    id: frame

    readonly property int margin: WindowFrame.resizeMargin
    readonly property int corner: 2 * frame.margin

    ResizeHandle {
        objectName: "resizeLeft"
        edges: Qt.LeftEdge
        cursorShape: Qt.SizeHorCursor
        x: 0
        y: frame.corner
        width: frame.margin
        height: frame.height - 2 * frame.corner
    }
    ResizeHandle {
        objectName: "resizeRight"
        edges: Qt.RightEdge
        cursorShape: Qt.SizeHorCursor
        x: frame.width - frame.margin
        y: frame.corner
        width: frame.margin
        height: frame.height - 2 * frame.corner
    }
    ResizeHandle {
        objectName: "resizeTop"
        edges: Qt.TopEdge
        cursorShape: Qt.SizeVerCursor
        x: frame.corner
        y: 0
        width: frame.width - 2 * frame.corner
        height: frame.margin
    }
    ResizeHandle {
        objectName: "resizeBottom"
        edges: Qt.BottomEdge
        cursorShape: Qt.SizeVerCursor
        x: frame.corner
        y: frame.height - frame.margin
        width: frame.width - 2 * frame.corner
        height: frame.margin
    }

    // Each corner is an L: its arm along the top or bottom edge, and its arm along the side.
    ResizeCorner {
        objectName: "resizeTopLeft"
        edges: Qt.TopEdge | Qt.LeftEdge
        cursorShape: Qt.SizeFDiagCursor
        margin: frame.margin
        x: 0
        y: 0
    }
    ResizeCorner {
        objectName: "resizeTopRight"
        edges: Qt.TopEdge | Qt.RightEdge
        cursorShape: Qt.SizeBDiagCursor
        margin: frame.margin
        x: frame.width - width
        y: 0
    }
    ResizeCorner {
        objectName: "resizeBottomLeft"
        edges: Qt.BottomEdge | Qt.LeftEdge
        cursorShape: Qt.SizeBDiagCursor
        margin: frame.margin
        x: 0
        y: frame.height - height
    }
    ResizeCorner {
        objectName: "resizeBottomRight"
        edges: Qt.BottomEdge | Qt.RightEdge
        cursorShape: Qt.SizeFDiagCursor
        margin: frame.margin
        x: frame.width - width
        y: frame.height - height
    }
}
