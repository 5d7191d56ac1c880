import QtQuick
import QtQuick.Templates as T
import Tavelo.Screens

// A panel floating over the window, anchored to the control it is given as parent; a click
// outside it closes it.
T.Popup {
    id: panel

    padding: 0
    margins: 0
    modal: false
    dim: false
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent

    onAboutToShow: {
        panel.x = PanelPlacement.x(panel.parent, panel.width)
        panel.y = PanelPlacement.y(panel.parent, panel.height)
    }

    background: Rectangle {
        radius: 4
        color: "white"
        border.color: "#1F000000"
    }
}
