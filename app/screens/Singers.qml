pragma ComponentBehavior: Bound
import QtQuick
import Tavelo.Shell
import Tavelo.Screens

// The singers: the letter board on the left, the singers of the chosen initial on the right.
Item {
    id: page

    required property SingersController controller

    MongolLetterBoard {
        id: board
        objectName: "letterBoard"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        onLetterChosen: chars => page.controller.loadFilter(chars)
    }

    Obm {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: board.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        controller: page.controller

        SideList {
            objectName: "singerList"
            anchors.fill: parent
            model: page.controller.items

            delegate: AlbumTile {
                required property int index
                required property string name
                required property string resume
                required property bool hasResume
                objectName: "singerTile"
                height: ListView.view.height
                title: name
                subtitle: hasResume ? resume : Tr.t("singer")
                onTapped: page.controller.open(index)
            }
        }
    }
}
