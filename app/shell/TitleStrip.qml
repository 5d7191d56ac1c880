pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Shell
import Tavelo.WindowFrame

// The window's own title strip: a drag area taking all free width, then minimise,
// maximise/restore and close.
Item {
    id: strip

    // False while the page is covered: a click on the strip then reaches what covers it.
    property bool dragEnabled: true

    Item {
        id: dragArea
        enabled: strip.dragEnabled
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: buttons.left

        DragHandler {
            target: null
            onActiveChanged: FrameUtil.onTitleDrag(active)
        }
        TapHandler {
            onDoubleTapped: WindowFrame.maximizeOrRestore()
        }
    }

    Row {
        id: buttons
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right

        WindowButton {
            objectName: "minimizeButton"
            name: Tr.t("minimize")
            icon: MongolIcons.minimize
            onClicked: WindowFrame.minimize()
        }
        WindowButton {
            objectName: "maximizeButton"
            name: Tr.t("maximize")
            icon: WindowFrame.maximized ? MongolIcons.restore : MongolIcons.maximize
            iconSize: 15
            onClicked: WindowFrame.maximizeOrRestore()
        }
        WindowButton {
            objectName: "closeButton"
            name: Tr.t("close")
            icon: MongolIcons.close
            danger: true
            onClicked: WindowFrame.close()
        }
    }
}
