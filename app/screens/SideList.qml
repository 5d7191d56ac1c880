import QtQuick
import Tavelo.Shell

// A list that scrolls sideways, by dragging or with the mouse wheel.
ListView {
    id: list

    orientation: ListView.Horizontal
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    spacing: 4

    MouseWheelHorizontalDispatcher {
        list: list
    }
}
