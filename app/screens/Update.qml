pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Mongol
import Tavelo.Shell
import Tavelo.Kit
import Tavelo.Screens

// The download of a new version: the button that starts it, then its progress, and the
// official site for a download by hand. Only an optional update can be closed. The controller
// goes with the dialog, a moment before the view: every binding reads it through a guard.
Item {
    id: root

    required property UpdateController controller
    property bool closable: false

    readonly property bool started: root.controller?.started ?? false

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
            Item {
                width: parent.width
                height: 110

                // Nothing is downloaded until the user asks for it here.
                DialogButton {
                    objectName: "updateStart"
                    anchors.centerIn: parent
                    visible: !root.started
                    raised: true
                    text: Tr.t("download")
                    onClicked: root.controller?.start()
                }
                ProgressBar {
                    objectName: "updateProgress"
                    anchors.verticalCenter: parent.verticalCenter
                    x: 50
                    width: parent.width - 100
                    visible: root.started
                    value: root.controller?.progress ?? 0
                    indeterminate: root.controller?.indeterminate ?? false
                }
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
                text: root.controller?.officialSite ?? ""
                font.pixelSize: 10
                color: "blue"
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
                ClickTap {
                    onTapped: root.controller?.openOfficialSite()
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
