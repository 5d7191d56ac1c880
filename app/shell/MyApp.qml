pragma ComponentBehavior: Bound
import QtQuick
import Tavelo.Kit
import Tavelo.Shell

// The root: pages below, dialogs and toasts in the overlay above them.
Item {
    id: root

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    Item {
        id: pageHost
        anchors.fill: parent
    }

    Item {
        id: overlayHost
        anchors.fill: parent
    }

    Component.onCompleted: Navigator.attach(pageHost, overlayHost)
}
