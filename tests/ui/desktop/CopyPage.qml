import QtQuick
import Tavelo.Screens

// A song row and an album tile, as the pages show them.
Item {
    id: page

    property int tileTaps: 0

    Row {
        x: 100
        y: 60
        spacing: 40

        SongItem {
            objectName: "row"
            width: 120
            height: 420
            song: ({"id": "1", "name": "\uE2F1\uE276\uE313", "sn": "\uE30E\uE26C\uE2EC\uE291\uE28D"})
        }
        AlbumTile {
            objectName: "tile"
            height: 300
            photos: ""
            title: "\uE2CE\uE26C\uE302\uE291\uE2DC\uE28D"
            subtitle: "\uE2C1\uE26C\uE281\uE327\uE27B"
            onTapped: page.tileTaps++
        }
    }
}
