import QtQuick
import Tavelo.Kit
import Tavelo.Shell
import Tavelo.WindowFrame

// The root: the pages inside the page frame, dialogs in the overlay above them, the window's
// title strip and its resizing edges above those, and the toasts over everything.
//
// The page background is the window's own colour (MyApp::show), which the renderer clears the
// window to: no item paints every pixel of every frame again.
//
// The window's first frame holds only the background and the title strip: the page frame (rail,
// top bar, playing bar) and the pages in it are built once that frame is on the screen. The
// window so shows sooner, and under OpenGL its first frame does not wait for the shaders of
// everything the pages draw.
Item {
    id: root

    // True once the page frame and the pages in it are built.
    readonly property bool contentReady: scaffoldLoader.status === Loader.Ready

    Loader {
        id: scaffoldLoader
        anchors.fill: parent
        active: false
        // By its address, so that its types are loaded only when it is built.
        source: "TaveloScaffold.qml"
        onLoaded: {
            item.objectName = "scaffold"
            item.framed = Qt.binding(() => Navigator.currentFramed)
            item.tab = Qt.binding(() => FrameUtil.currentTab)
            // The navigator builds the pages of the routes it already holds into the new frame.
            Navigator.attach(item.pageHost, overlayHost)
        }
    }

    // Once the first frame is on the screen, the page frame and the pages are built on the next
    // turn of the event loop: not inside the renderer's signal, which the threaded renderer
    // sends from its own thread.
    Connections {
        target: root.Window.window
        enabled: !scaffoldLoader.active
        function onFrameSwapped() { Qt.callLater(root.buildContent) }
    }

    function buildContent() {
        scaffoldLoader.active = true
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
        visible: Navigator.currentFramed
        dragEnabled: Navigator.dialogCount === 0
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 1
        height: 32
    }

    // The window's edges belong to the window too, above the title strip and any dialog: a press
    // anywhere in the strip along an edge resizes, as on any other window.
    ResizeFrame {
        objectName: "resizeFrame"
        anchors.fill: parent
        visible: !WindowFrame.maximized
    }

    ToastLayer {
        objectName: "toastLayer"
        anchors.fill: parent
    }

    // Dialogs can open before the pages are built.
    Component.onCompleted: Navigator.attach(null, overlayHost)
}
