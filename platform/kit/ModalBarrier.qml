import QtQuick
import Tavelo.Kit

// The dimmed layer behind a modal dialog; a click on it asks the navigator to dismiss.
Rectangle {
    color: "#66000000"

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onClicked: Navigator.barrierTapped()
        onWheel: wheel => wheel.accepted = true
    }
}
