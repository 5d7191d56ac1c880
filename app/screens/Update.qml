pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Mongol
import Tavelo.Shell
import Tavelo.Kit

// The download of a new version: progress, and the official site for a download by hand. Only
// an optional update can be closed.
Item {
    id: root

    required property BaseController controller
    property bool closable: false

    width: 450
    height: 300

    DialogSurface {
        anchors.fill: parent

        Column {
            anchors.fill: parent
            anchors.topMargin: 24

            MongolText {
                objectName: "updateTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                height: 70
                text: Tr.t("downloading_new_version")
                font.pixelSize: 20
                color: "#de000000"
            }
            ProgressBar {
                objectName: "updateProgress"
                x: 50
                width: parent.width - 100
                topPadding: 50
                bottomPadding: 50
                value: root.controller.progress
                indeterminate: root.controller.indeterminate
            }
            MongolText {
                anchors.horizontalCenter: parent.horizontalCenter
                height: 50
                text: Tr.t("download_from_official")
                font.pixelSize: 10
                color: "#99000000"
            }
            Text {
                objectName: "officialSite"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.controller.officialSite
                font.pixelSize: 10
                color: "blue"
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
                ClickTap {
                    onTapped: root.controller.openOfficialSite()
                }
            }
        }

        CircleIconButton {
            objectName: "updateClose"
            visible: root.closable
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 20
            anchors.rightMargin: 20
            icon: MongolIcons.close
            onClicked: Navigator.closeDialog()
        }
    }
}
