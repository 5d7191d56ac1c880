pragma ComponentBehavior: Bound
import QtQuick
import Mongol

// A sideways list of 100 tiles, as the song and album lists show them.
Row {
    id: list
    required property var titles
    property real tileHeight: 280
    height: tileHeight

    Repeater {
        model: 100
        delegate: MongolListTile {
            id: tile
            required property int index
            height: list.tileHeight
            leading: Rectangle { width: 48; height: 48; radius: 4; color: "#00A6A3" }
            title: MongolText { text: list.titles[tile.index % list.titles.length]; font.pixelSize: 16 }
            subtitle: MongolText { text: list.titles[(tile.index + 7) % list.titles.length]; font.pixelSize: 12; color: "#8a000000" }
            trailing: Text { text: MongolIcons.moreVert; font.family: MongolIcons.family; font.pixelSize: 18 }
        }
    }
}
