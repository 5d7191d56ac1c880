import QtQuick
import Mongol
import Tavelo.Kit

// A page with a link that opens a one-item page over it, and a menu; it names its route.
Item {
    id: page

    property string routeName

    Text {
        objectName: "pageName"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        text: page.routeName
        font.pixelSize: 18
    }

    Rectangle {
        objectName: "pageLink"
        x: 20
        y: 60
        width: 120
        height: 60
        color: "#b2dfdb"
        TapHandler {
            onTapped: Navigator.push("/singer?id=" + Navigator.depth)
        }
    }

    Rectangle {
        id: menuButton
        objectName: "pageMenuButton"
        x: 200
        y: 60
        width: 60
        height: 60
        color: "#ffe0b2"
        TapHandler {
            onTapped: menu.open()
        }
        MongolPopupMenu {
            id: menu
            objectName: "pageMenu"
            y: menuButton.height
            MongolMenuItem {
                text: "\uE2CE\uE26C\uE302\uE291\uE2DC\uE28D"
            }
        }
    }
}
