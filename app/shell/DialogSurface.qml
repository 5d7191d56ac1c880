pragma ComponentBehavior: Bound
import QtQuick

// The card a dialog is drawn on: white, rounded, lifted by a soft shadow. It takes every click
// inside it, so that only clicks beside the dialog reach the barrier.
Item {
    id: surface

    default property alias contents: body.data
    property real radius: 4

    // A shadow made of a few widening translucent outlines (no shader effects here).
    Repeater {
        model: 6
        Rectangle {
            required property int index
            x: -(index + 1)
            y: -(index + 1) + 4
            width: surface.width + 2 * (index + 1)
            height: surface.height + 2 * (index + 1)
            radius: surface.radius + index + 1
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.07 - index * 0.01)
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: surface.radius
        color: "white"
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }

    Item {
        id: body
        anchors.fill: parent
    }
}
