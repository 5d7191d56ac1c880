import QtQuick
import Tavelo.Shell

// Stands in for a page whose screen is not built yet: it names its route.
Item {
    id: page
    property string routeName

    Text {
        anchors.centerIn: parent
        text: page.routeName
        color: "#9e9e9e"
        font.pixelSize: 18
    }
}
