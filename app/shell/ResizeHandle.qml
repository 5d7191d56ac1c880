import QtQuick
import Tavelo.WindowFrame

// A strip or corner of the window's edge: pressing it starts the system's own resize from
// `edges`.
MouseArea {
    property int edges

    acceptedButtons: Qt.LeftButton
    hoverEnabled: true
    onPressed: WindowFrame.startResize(edges)
}
