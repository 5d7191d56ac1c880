import QtQuick
import Tavelo.Shell
import Tavelo.WindowFrame

// The hit area along the frameless window's edges and corners that resizes it; the corners
// reach twice as far along each side as the strips are deep.
Item {
    id: frame

    readonly property int margin: WindowFrame.resizeMargin
    readonly property int corner: 2 * margin

    ResizeHandle {
        objectName: "resizeLeft"
        edges: Qt.LeftEdge
        cursorShape: Qt.SizeHorCursor
        x: 0; y: frame.corner; width: frame.margin; height: frame.height - 2 * frame.corner
    }
    ResizeHandle {
        objectName: "resizeRight"
        edges: Qt.RightEdge
        cursorShape: Qt.SizeHorCursor
        x: frame.width - frame.margin; y: frame.corner; width: frame.margin; height: frame.height - 2 * frame.corner
    }
    ResizeHandle {
        objectName: "resizeTop"
        edges: Qt.TopEdge
        cursorShape: Qt.SizeVerCursor
        x: frame.corner; y: 0; width: frame.width - 2 * frame.corner; height: frame.margin
    }
    ResizeHandle {
        objectName: "resizeBottom"
        edges: Qt.BottomEdge
        cursorShape: Qt.SizeVerCursor
        x: frame.corner; y: frame.height - frame.margin; width: frame.width - 2 * frame.corner; height: frame.margin
    }
    ResizeHandle {
        objectName: "resizeTopLeft"
        edges: Qt.TopEdge | Qt.LeftEdge
        cursorShape: Qt.SizeFDiagCursor
        x: 0; y: 0; width: frame.corner; height: frame.corner
    }
    ResizeHandle {
        objectName: "resizeTopRight"
        edges: Qt.TopEdge | Qt.RightEdge
        cursorShape: Qt.SizeBDiagCursor
        x: frame.width - frame.corner; y: 0; width: frame.corner; height: frame.corner
    }
    ResizeHandle {
        objectName: "resizeBottomLeft"
        edges: Qt.BottomEdge | Qt.LeftEdge
        cursorShape: Qt.SizeBDiagCursor
        x: 0; y: frame.height - frame.corner; width: frame.corner; height: frame.corner
    }
    ResizeHandle {
        objectName: "resizeBottomRight"
        edges: Qt.BottomEdge | Qt.RightEdge
        cursorShape: Qt.SizeFDiagCursor
        x: frame.width - frame.corner; y: frame.height - frame.corner; width: frame.corner; height: frame.corner
    }
}
