import QtQuick
import Tavelo.Shell

// A row of items that scrolls sideways, by dragging or with the mouse wheel: for pages whose
// list starts with a header of their own.
Flickable {
    id: flick

    default property alias content: row.data
    property alias spacing: row.spacing

    contentWidth: row.width
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Row {
        id: row
        height: flick.height
        spacing: 4
    }

    MouseWheelHorizontalDispatcher {
        list: flick
    }
}
