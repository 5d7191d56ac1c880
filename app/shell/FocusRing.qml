import QtQuick
import Tavelo.Shell

// The ring drawn around a control while it has the keyboard focus (Tab moves it).
Rectangle {
    anchors.fill: parent
    anchors.margins: -2
    radius: 4
    color: "transparent"
    border.width: 2
    border.color: Theme.primary
    visible: parent ? parent.activeFocus : false
}
