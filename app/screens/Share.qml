pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Shell
import Tavelo.Screens

// The share dialog: the song's share link as a QR code to scan with a phone.
Item {
    id: root

    required property ShareController controller

    width: 400
    height: 300

    DialogSurface {
        anchors.fill: parent

        Obm {
            anchors.fill: parent
            controller: root.controller

            Row {
                objectName: "shareContent"
                anchors.centerIn: parent
                spacing: 20
                MongolText {
                    anchors.verticalCenter: parent.verticalCenter
                    height: 240
                    text: Tr.t("share")
                    font.pixelSize: 22
                    color: "#de000000"
                }
                CodeBox {
                    objectName: "shareCode"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 150
                    height: 150
                    step: 0
                    value: root.controller.value
                }
                MongolText {
                    anchors.verticalCenter: parent.verticalCenter
                    height: 240
                    text: Tr.t("scan_code_share")
                    font.pixelSize: 14
                    color: "#99000000"
                }
            }
        }
    }
}
