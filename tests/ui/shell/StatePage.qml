import QtQuick
import Tavelo.Shell

// A page made only of the page-state view, over a controller the test drives.
Item {
    id: page
    required property BaseController controller
    property bool refreshable: false

    Obm {
        objectName: "stateView"
        anchors.fill: parent
        controller: page.controller
        refreshable: page.controller.refreshable
        onRefresh: page.controller.onReload()
        Rectangle {
            objectName: "stateContent"
            anchors.fill: parent
            color: "#e0f2f1"
        }
    }
}
