pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Mongol
import Tavelo.Shell
import Tavelo.Login

// The sign-in dialog: the code the phone app scans, the agreements that must be accepted
// first (the code stays blurred until they are), and help for scanning. The controller goes
// with the dialog, a moment before the view: every binding reads it through a guard.
Item {
    id: root

    required property LoginController controller

    readonly property int status: root.controller?.status ?? BaseController.Loading

    width: 750
    height: 420

    DialogSurface {
        anchors.fill: parent

        Row {
            anchors.fill: parent
            anchors.margins: 24
            spacing: 20

            // The title: the Chinese line and the Mongolian one, side by side.
            Row {
                objectName: "loginTitle"
                height: parent.height
                spacing: 8
                MongolText {
                    height: parent.height
                    text: "手机Tavelo扫码登录"
                    font.pixelSize: 22
                    color: "#de000000"
                }
                MongolText {
                    height: parent.height
                    text: Tr.t("login_with_qr_code")
                    font.pixelSize: 22
                    color: "#de000000"
                }
            }

            Item {
                objectName: "codeBox"
                width: 240
                height: 240
                anchors.verticalCenter: parent.verticalCenter

                CodeBox {
                    objectName: "codeImage"
                    anchors.fill: parent
                    visible: root.status === BaseController.Content
                    step: root.controller?.step ?? 0
                    value: root.controller?.value ?? ""
                    blurred: !(root.controller?.agreed ?? false)
                }
                Rectangle {
                    anchors.fill: parent
                    visible: root.status !== BaseController.Content
                    radius: 8
                    color: "transparent"
                    border.width: 1
                    border.color: Qt.rgba(0, 0, 0, 0.1)
                }
                BusyIndicator {
                    objectName: "codeLoading"
                    anchors.centerIn: parent
                    visible: root.status === BaseController.Loading
                    running: visible
                    palette.dark: Theme.primary
                }
                Row {
                    objectName: "codeError"
                    anchors.centerIn: parent
                    spacing: 10
                    visible: root.status === BaseController.Error
                    MongolText {
                        anchors.verticalCenter: parent.verticalCenter
                        height: 200
                        text: Tr.t("qr_code_error")
                        font.pixelSize: 16
                        color: Theme.error
                    }
                    CircleIconButton {
                        objectName: "codeRefresh"
                        anchors.verticalCenter: parent.verticalCenter
                        icon: MongolIcons.refresh
                        iconColor: Theme.primary
                        onClicked: root.controller?.connect()
                    }
                }
            }

            // The agreements: ticked, they unblur the code.
            Column {
                objectName: "agreement"
                height: parent.height
                spacing: 4
                CheckBox {
                    objectName: "agreeBox"
                    anchors.horizontalCenter: parent.horizontalCenter
                    checked: root.controller?.agreed ?? false
                    onToggled: if (root.controller) root.controller.agreed = checked
                }
                Row {
                    height: parent.height - 48
                    spacing: 6
                    MongolRichText {
                        objectName: "agreementChinese"
                        height: parent.height
                        font.pixelSize: 14
                        color: "#99000000"
                        MongolSpan { text: "已阅读并同意" }
                        MongolSpan { text: "《用户协议》"; color: "blue"; onTapped: root.controller?.openUserAgreement() }
                        MongolSpan { text: "和" }
                        MongolSpan { text: "《会员协议》"; color: "blue"; onTapped: root.controller?.openMemberAgreement() }
                    }
                    MongolRichText {
                        objectName: "agreementMongolian"
                        height: parent.height
                        font.pixelSize: 14
                        color: "#99000000"
                        MongolSpan {
                            text: "\uE259 \uE2D0\uE277\uE326\uE276\uE2EB\uE2FC\uE276\uE2F0\uE317\uE27B \uE321\uE27E\uE2B5 \uE2E3\uE277\uE325\uE274 \uE25A"
                            color: "blue"
                            onTapped: root.controller?.openUserAgreement()
                        }
                        MongolSpan { text: " \uE2C2\uE292\uE320\uE296 " }
                        MongolSpan {
                            text: "\uE259 \uE2E3\uE277\uE301\uE27E\uE2ED\uE2AC\uE2B5 \uE2D0\uE277\uE326\uE276\uE2EB\uE2FC\uE276\uE2F0\uE317\uE27B\n\uE321\uE27E\uE2B5 \uE2E3\uE278\uE325\uE274 \uE25A"
                            color: "blue"
                            onTapped: root.controller?.openMemberAgreement()
                        }
                        MongolSpan {
                            text: " \uE321\uE27B \uE28C\uE2BE\uE301\uE27E\uE2EE\uE301\uE26C\uE2B5 \uE2F2\uE2A9\uE328\uE30B\uE276\uE2EB\uE278\uE2B5 \uE31A\uE2A9\uE2C7\uE301\uE27E\uE320\uE276\uE326\uE276\uE2B6\uE26A"
                        }
                    }
                }
            }

            // Help for scanning.
            Row {
                objectName: "helpLinks"
                height: parent.height
                spacing: 6
                MongolRichText {
                    objectName: "scanHelpLink"
                    height: parent.height
                    font.pixelSize: 14
                    MongolSpan { text: Tr.t("scan_help"); color: "blue"; onTapped: root.controller?.openScanHelp() }
                }
                MongolRichText {
                    objectName: "installHelpLink"
                    height: parent.height
                    font.pixelSize: 14
                    MongolSpan {
                        text: Tr.t("install_new_version_help")
                        color: "blue"
                        onTapped: root.controller?.openInstallHelp()
                    }
                }
                MongolRichText {
                    objectName: "scanLossHelpLink"
                    height: parent.height
                    font.pixelSize: 14
                    MongolSpan {
                        text: Tr.t("scan_loss_help")
                        color: "blue"
                        onTapped: root.controller?.showScanLossHelp()
                    }
                }
            }
        }
    }
}
