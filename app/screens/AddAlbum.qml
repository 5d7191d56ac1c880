import QtQuick
import Mongol
import Tavelo.Shell
import Tavelo.Screens

// The album picker: "create_new_album" first, then the albums the user created. A pick hands
// over the album's id, or null for a new album.
Item {
    id: picker

    // Null until the picker is first used.
    required property MyCreateAlbumController controller
    signal picked(var albumId)

    objectName: "addAlbum"

    Obm {
        anchors.fill: parent
        controller: picker.controller
        emptyView: MongolText {
            objectName: "addAlbumEmpty"
            anchors.centerIn: parent
            height: picker.height - 20
            text: Tr.t("empty_album")
            font.pixelSize: 14
            color: "#8a000000"
        }

        SideList {
            id: list
            objectName: "addAlbumList"
            anchors.fill: parent
            anchors.margins: 8
            header: createEntry
            model: picker.controller ? picker.controller.albums : null
            delegate: albumEntry
        }
    }

    Component {
        id: createEntry
        AlbumPickEntry {
            objectName: "createNewAlbum"
            creates: true
            height: list.height
            label: Tr.t("create_new_album")
            onChosen: picker.picked(null)
        }
    }

    Component {
        id: albumEntry
        AlbumPickEntry {
            id: entry
            required property string albumId
            required property string name
            required property string photos
            objectName: "albumEntry"
            height: list.height
            picture: entry.photos
            label: entry.name
            onChosen: picker.picked(entry.albumId)
        }
    }
}
