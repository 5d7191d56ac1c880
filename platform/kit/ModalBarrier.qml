import QtQuick
import Tavelo.Kit

// The dimmed layer behind a modal dialog; a click on it asks the navigator to dismiss. The
// dialog is its child, so a fade-in brings both in together. It takes the pointer's hover
// too: whatever lies below (a rail entry's tooltip, a hovered button) lets go when it opens.
Item {
    id: barrier

    property real shade: 0.4
    property int fadeInMs: 0

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, barrier.shade)
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onClicked: Navigator.barrierTapped()
        onWheel: wheel => wheel.accepted = true
    }

    NumberAnimation on opacity {
        running: barrier.fadeInMs > 0
        from: 0
        to: 1
        duration: barrier.fadeInMs
    }
}
