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
                required property var modelData
                required property int index
                height: ListView.view.height
                photos: modelData.photos
                title: modelData.name
                subtitle: modelData.resume
                onTapped: page.controller.open(index)
            }
        }
    }
}
