pragma ComponentBehavior: Bound
import QtQuick
import Tavelo.Ime

// The embedded keyboard as a host places it: below the content, across the whole width, as
// high as its keys (nothing while they are hidden). Its floating parts (the layout switcher
// and the candidate panel) float above the whole window.
//
//   EmbedKeyboard { width: parent.width; layouts: [MenkLayout { wordDatabase: true }, EnglishLayout {}] }
EmbedKeyboardState {
    id: keyboard

    // The colour of the first candidate of a page.
    property color primaryColor: "#00A6A3"

    height: implicitHeight
    clip: true

    KeyGridView {
        anchors.fill: parent
        control: keyboard.control
    }

    LayoutSwitcher {
        // Above the page, in window coordinates.
        parent: keyboard.Window.contentItem
        keyboard: keyboard
    }

    CandidatePanel {
        parent: keyboard.Window.contentItem
        candidate: keyboard.control && keyboard.control.candidate ? keyboard.control.candidate : null
        // Hidden with the page that holds the keyboard.
        visible: candidate !== null && candidate.shown && keyboard.visible
        primaryColor: keyboard.primaryColor
    }
}
