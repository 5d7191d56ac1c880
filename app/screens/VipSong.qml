pragma ComponentBehavior: Bound
import QtQuick
import Tavelo.Shell
import Tavelo.Screens

// The songs of one membership record; the rows are never marked and take no tap.
Item {
    id: page

    required property VipSongController controller

    Obm {
        anchors.fill: parent
        controller: page.controller

        SideList {
            objectName: "vipSongList"
            anchors.fill: parent
            model: page.controller.items

            delegate: SongItem {
                height: ListView.view.height
                showImage: false
                tapEnabled: false
            }
        }
    }
}
