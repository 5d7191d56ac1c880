pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Mongol
import Tavelo.Shell

// The standard message dialog: title, content and buttons laid out left to right, every text
// in vertical script. The caller's actions decide how it closes.
Item {
    id: root

    required property MongolDialogController dialog

    // The longest a column may grow: the window's height less the dialog's insets and margins.
    readonly property real extent: Math.max(120, (parent ? parent.height : 670) - 48 - 44)
    // The widest the content may be: the window's width less the insets, the title and the
    // buttons. A longer text (a service's message can be any length) scrolls sideways inside
    // it, and the buttons stay on the window.
    readonly property real room: Math.max(160, (parent ? parent.width : 880) - 48 - titleBox.width - buttonBox.width)

    width: surface.width
    height: surface.height
    Accessible.role: Accessible.Dialog
    Accessible.name: MenkExport.spoken(root.dialog.hasTitle ? root.dialog.title : root.dialog.content)

    DialogSurface {
        id: surface
        width: row.width
        height: Math.max(280, row.height)

        Row {
            id: row

            Item {
                id: titleBox
                objectName: "dialogTitle"
                visible: root.dialog.hasTitle
                width: visible ? titleText.implicitWidth + 24 : 0
                height: visible ? titleText.implicitHeight + 48 : 0
                MongolText {
                    id: titleText
                    x: 24
                    y: 24
                    height: root.extent
                    text: root.dialog.title
                    font.pixelSize: 20
                    font.weight: Font.Medium
                    color: "#de000000"
                }
            }

            Item {
                id: contentBox
                objectName: "dialogContent"
                readonly property real fullWidth: contentText.implicitWidth + 48
                readonly property bool scrolls: fullWidth > root.room
                width: Math.min(fullWidth, root.room)
                height: contentText.implicitHeight + 44 + (scrolls ? scrollBar.height : 0)
                clip: scrolls
                MongolText {
                    id: contentText
                    x: 24 - scroller.contentX
                    y: 20
                    height: root.extent
                    text: root.dialog.content
                    font.pixelSize: 16
                    color: "#99000000"
                }
                Flickable {
                    id: scroller
                    objectName: "dialogContentScroller"
                    anchors.fill: parent
                    contentWidth: contentBox.fullWidth
                    contentHeight: height
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    interactive: contentBox.scrolls
                    ScrollBar.horizontal: ScrollBar {
                        id: scrollBar
                        objectName: "dialogContentScrollBar"
                        policy: contentBox.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                    }
                    MouseWheelHorizontalDispatcher {
                        list: scroller
                    }
                }
            }

            Item {
                id: buttonBox
                objectName: "dialogButtons"
                visible: root.dialog.hasConfirm || root.dialog.hasCancel
                width: visible ? buttons.width + 16 : 0
                height: buttons.height + 16
                y: surface.height - height

                Column {
                    id: buttons
                    x: 8
                    y: 8
                    spacing: 8

                    DialogButton {
                        objectName: "confirmButton"
                        visible: root.dialog.hasConfirm
                        raised: true
                        text: root.dialog.confirmText
                        onClicked: root.dialog.confirm()
                    }
                    DialogButton {
                        objectName: "cancelButton"
                        visible: root.dialog.hasCancel
                        raised: false
                        text: root.dialog.cancelText
                        onClicked: root.dialog.cancel()
                    }
                }
            }
        }
    }
}
