pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Shell
import Tavelo.Screens

// How to scan the sign-in code: a title and three pictures in a row that scrolls sideways.
Item {
    id: root

    required property ScanHelpController controller

    Flickable {
        objectName: "scanHelpRow"
        anchors.fill: parent
        contentWidth: row.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 20
            rightPadding: 20
            spacing: 20

            MongolText {
                objectName: "scanHelpTitle"
                anchors.verticalCenter: parent.verticalCenter
                height: Math.max(100, root.height - 40)
                text: "\uE259 \uE2FD\uE27E\uE328\uE2C5\uE27F\uE2DD\uE2A7 \uE25A \uE319\uE280\uE2FB\uE291\uE2EC\uE291\uE313\uE291\uE2F5\uE31D\uE27B"
                font.pixelSize: 22
                color: "#de000000"
            }
            Repeater {
                model: root.controller.pictures
                CorvaneImage {
                    required property string modelData
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    width: 200
                    height: Math.max(100, Math.min(356, root.height - 40))
                    radius: 8
                    source: modelData
                }
            }
        }
    }
}
