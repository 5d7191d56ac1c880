pragma ComponentBehavior: Bound
import QtQuick
import Tavelo.Kit
import Tavelo.Shell
import Tavelo.WindowFrame

// The root: the pages inside the page frame, dialogs in the overlay above them, the window's
// title strip above those, and the toasts over everything.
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

    // Under the dialogs: a modal dialog's barrier takes every click, at the edges too.
    ResizeFrame {
        objectName: "resizeFrame"
        anchors.fill: parent
        visible: !WindowFrame.maximized
    }

    Item {
        id: overlayHost
        objectName: "overlayHost"
        anchors.fill: parent
    }

    // The window's minimise, maximise and close belong to the window, not to the page: above
    // any dialog and its barrier, over the top edge of the frame. Beside the buttons, a click
    // under a dialog goes to its barrier.
    TitleStrip {
        objectName: "titleStrip"
        visible: scaffold.framed
        dragEnabled: Navigator.dialogCount === 0
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 1
        height: 32
    }

    ToastLayer {
        objectName: "toastLayer"
        anchors.fill: parent
    }

    Component.onCompleted: Navigator.attach(scaffold.pageHost, overlayHost)
}
