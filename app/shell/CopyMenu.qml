import QtQuick
import Mongol
import Tavelo.Shell

// A right click on the parent offers "copy": the text goes to the clipboard in Unicode, with
// the Menk codes beside it for a paste back into the program.
Item {
    id: copyMenu

    property string text

    anchors.fill: parent

    TapHandler {
        acceptedButtons: Qt.RightButton
        enabled: copyMenu.text.length > 0
        // At the pointer, inside the window.
        onTapped: eventPoint => menu.popup(copyMenu, eventPoint.position.x, eventPoint.position.y)
    }
    MongolPopupMenu {
        id: menu
        objectName: "copyMenu"

        MongolMenuItem {
            objectName: "menuCopy"
            text: Tr.t("copy")
            onTriggered: MenkExport.copy(copyMenu.text)
        }
    }
}
