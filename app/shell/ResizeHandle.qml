import QtQuick
import Tavelo.WindowFrame

// A strip of the window's edge: pressing it starts the system's own resize from `edges`.
MouseArea {
    id: handle

    property int edges

    acceptedButtons: Qt.LeftButton
    hoverEnabled: true
    onPressed: WindowFrame.startResize(handle.edges)
}
