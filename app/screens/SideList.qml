import QtQuick
import Tavelo.Shell

// A list that scrolls sideways, by dragging or with the mouse wheel; rows are made as they
// come into view. `leading`, when given, stands before the first row and scrolls with the
// rows: a page's own header. (Not the view's `header`: a component of a file with bound
// components is not made by the view in Qt 6.4.)
ListView {
    id: list

    property Item leading

    orientation: ListView.Horizontal
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    spacing: 4
    // Rows are made when they scroll into view and not before, so a row's picture is fetched
    // only when it shows. (Rows are not pooled for reuse: in Qt 6.4 the row of a removed song
    // stayed among the visible items.)
    cacheBuffer: 0
    leftMargin: leading ? leading.width : 0

    // A list shown from its start stays at its start when its leading item grows or shrinks
    // (its texts are laid out after the rows are placed).
    property real shownMargin: 0
    onLeftMarginChanged: {
        if (contentX <= originX - shownMargin + 0.5)
            contentX = originX - leftMargin
        shownMargin = leftMargin
    }

    // In the content, just before the first row, wherever the view has put that row.
    Binding {
        when: list.leading !== null
        target: list.leading
        property: "parent"
        value: list.contentItem
    }
    Binding {
        when: list.leading !== null
        target: list.leading
        property: "x"
        value: list.originX - (list.leading ? list.leading.width : 0)
    }

    MouseWheelHorizontalDispatcher {
        list: list
    }
}
