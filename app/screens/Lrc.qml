pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Playback
import Tavelo.Shell
import Tavelo.Screens

// The lyrics: one vertical column per line, left to right, the line being sung in the primary
// colour and kept in view.
ListView {
    id: list

    objectName: "lrcList"
    orientation: ListView.Horizontal
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: LrcService.lines

    delegate: MongolText {
        required property var modelData
        required property int index
        id: line
        objectName: "lrcLine"
        height: ListView.view.height
        text: modelData.text
        readonly property string copyText: line.text
        Accessible.role: Accessible.StaticText
        Accessible.name: MenkExport.spoken(line.text)
        font.pixelSize: 16
        color: index === LrcService.currentIndex ? Theme.primary : "#de000000"

        CopyMenu {
            text: line.copyText
        }
    }

    MouseWheelHorizontalDispatcher {
        list: list
    }
    LrcScroller {
        list: list
        service: LrcService
    }
}
