import QtQuick
import Mongol
import Tavelo.Shell

// The vertical-dots button of a row, with the tooltip "more", opening the row's menu; the
// menu's entries are its children.
Item {
    id: button

    default property alias entries: menu.contentData

    implicitWidth: 30
    implicitHeight: 30

    Text {
        anchors.centerIn: parent
        text: MongolIcons.moreVert
        font.family: MongolIcons.family
        font.pixelSize: 18
        color: "#de000000"
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    ClickTap {
        onTapped: menu.popup(button, 0, button.height)
    }
    MongolTooltip {
        text: Tr.t("more")
        visible: hover.hovered && !menu.visible
    }
    MongolPopupMenu {
        id: menu
        objectName: "moreMenu"
    }
}
