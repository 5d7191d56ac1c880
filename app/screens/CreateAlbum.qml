pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Kit
import Tavelo.Shell
import Tavelo.Screens

// The album-name dialog: the title, an outlined field and the "create" button. It closes with
// the name; a click beside it dismisses it with nothing.
DialogSurface {
    id: dialog

    objectName: "createAlbum"
    width: 300
    height: 400

    CreateAlbumController {
        id: logic
        navigator: Navigator
    }

    Row {
        x: 24
        y: 24
        height: parent.height - 48
        spacing: 20

        MongolText {
            objectName: "createAlbumTitle"
            height: parent.height
            text: Tr.t("create_new_album")
            font.pixelSize: 20
            font.weight: Font.Medium
            color: "#de000000"
        }

        MongolTextField {
            id: field
            objectName: "createAlbumField"
            height: parent.height
            font.pixelSize: 18
            focus: true
            focusColor: Theme.primary
            onAccepted: logic.submit(field.text)
        }

        MongolButton {
            objectName: "createAlbumButton"
            anchors.bottom: parent.bottom
            variant: MongolButton.Raised
            accent: Theme.primary
            text: Tr.t("create")
            onClicked: logic.submit(field.text)
        }
    }

    Component.onCompleted: field.forceActiveFocus()
}
