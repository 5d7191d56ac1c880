pragma ComponentBehavior: Bound
import QtQuick
import Tavelo.Kit
import Tavelo.Shell

// The root: the pages inside the page frame, dialogs in the overlay above them, and the toasts
// over everything.
Item {
    id: root

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    TaveloScaffold {
        id: scaffold
        objectName: "scaffold"
        anchors.fill: parent
        framed: Navigator.currentFramed
        tab: FrameUtil.currentTab
    }

    Item {
        id: overlayHost
        objectName: "overlayHost"
        anchors.fill: parent
    }

    ToastLayer {
        objectName: "toastLayer"
        anchors.fill: parent
    }

    Component.onCompleted: Navigator.attach(scaffold.pageHost, overlayHost)
}
