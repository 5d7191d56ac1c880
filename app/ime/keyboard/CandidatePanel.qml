pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Ime

// The candidate bar's panel: the pending Latin letters over the candidates, each turned to
// read top to bottom. Beside the caret for the physical keyboard (numbered, one page), above
// the on-screen keys otherwise (every candidate, scrolling sideways).
Rectangle {
    id: panel

    required property MongolCandidate candidate
    property color primaryColor: "#00A6A3"
    readonly property font fallbackFont: Qt.font({
        pixelSize: 14
    })

    objectName: "candidatePanel"
    visible: candidate !== null && candidate.shown
    x: candidate ? candidate.panelRect.x : 0
    y: candidate ? candidate.panelRect.y : 0
    width: candidate ? candidate.panelRect.width : 0
    height: candidate ? candidate.panelRect.height : 0
    z: 1000
    radius: 8
    color: "white"
    border.color: "#33000000"

    Text {
        id: pending
        objectName: "candidatePending"
        x: 8
        y: 8
        width: panel.width - 16
        text: panel.candidate ? panel.candidate.pendingText : ""
        font: panel.candidate ? panel.candidate.pendingFont : panel.fallbackFont
        color: "#DE000000"
    }
    Rectangle {
        id: divider
        x: 0
        y: 8 + (panel.candidate ? panel.candidate.pendingHeight : 0)
        width: panel.width
        height: 1
        color: "#1F000000"
    }
    ListView {
        objectName: "candidateCells"
        anchors.top: divider.bottom
        anchors.topMargin: panel.candidate && panel.candidate.soft ? 8 : 0
        anchors.bottom: parent.bottom
        x: 0
        width: panel.width
        orientation: ListView.Horizontal
        clip: true
        interactive: panel.candidate !== null && panel.candidate.soft
        boundsBehavior: Flickable.StopAtBounds
        model: panel.candidate ? panel.candidate.cells : []

        delegate: Item {
            id: cell
            required property string modelData
            required property int index
            objectName: "candidateCell"
            width: 30
            height: ListView.view.height

            MongolText {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 4
                text: cell.modelData
                font: panel.candidate ? panel.candidate.cellFont : panel.fallbackFont
                color: cell.index === 0 && panel.candidate && !panel.candidate.soft ? panel.primaryColor
                                                                                     : "#DE000000"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: panel.candidate.tapCell(cell.index)
            }
        }
    }
}
