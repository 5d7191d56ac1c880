pragma ComponentBehavior: Bound
import QtQuick
import Tavelo.Shell
import Tavelo.Screens

// The albums of one group.
Item {
    id: page

    required property AlbumsController controller

    Obm {
        anchors.fill: parent
        controller: page.controller

        SideList {
            objectName: "albumList"
            anchors.fill: parent
            model: page.controller.items

            delegate: AlbumTile {
                required property int index
                required property string name
                required property string resume
                height: ListView.view.height
                title: name
                subtitle: resume
                onTapped: page.controller.open(index)
            }
        }
    }
}
