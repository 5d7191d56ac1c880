pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Shell
import Tavelo.Screens

// The user's membership records; the one in force now in the primary colour.
Item {
    id: page

    required property VipBuyListController controller

    Obm {
        anchors.fill: parent
        controller: page.controller

        SideList {
            objectName: "vipRecordList"
            anchors.fill: parent
            model: page.controller.items

            delegate: Item {
                id: record
                required property int index
                required property string name
                required property bool now
                objectName: "vipRecord"
                width: name.width + 24
                height: ListView.view.height

                Rectangle {
                    anchors.fill: parent
                    radius: 4
                    color: hover.hovered ? "#0a000000" : "transparent"
                }
                MongolText {
                    id: name
                    objectName: "vipRecordName"
                    anchors.centerIn: parent
                    height: parent.height - 32
                    maxLines: 1
                    elide: Qt.ElideRight
                    text: record.name
                    font.pixelSize: 16
                    color: record.now ? Theme.primary : "#de000000"
                }
                HoverHandler {
                    id: hover
                    cursorShape: Qt.PointingHandCursor
                }
                ClickTap {
                    onTapped: page.controller.open(record.index)
                }
            }
        }
    }
}
