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
            // The entries are made by the list, so they reach the picker through it: a Qt 6.4
            // list cannot make its header from a component bound to this file's scope.
            signal chosen(var albumId)
            onChosen: albumId => picker.picked(albumId)
        }
    }

    Component {
        id: createEntry
        AlbumPickEntry {
            objectName: "createNewAlbum"
            creates: true
            height: ListView.view.height
            label: Tr.t("create_new_album")
            onChosen: ListView.view.chosen(null)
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
            height: ListView.view.height
            picture: entry.photos
            label: entry.name
            onChosen: ListView.view.chosen(entry.albumId)
        }
    }
}
