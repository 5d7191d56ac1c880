pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Mongol
import Tavelo.Kit
import Tavelo.Shell

// The page-state view every page uses: a progress indicator while loading, the failure view
// (optionally with a refresh button), the empty view, or the page's own content, following
// its controller's state.
//
//   Obm { controller: page.controller; refreshable: true; onRefresh: page.controller.onRefresh()
//         ListView { ... } }
//
// The content is shown only in the content state. `emptyView` and `errorView` replace the
// default empty and failure views.
Item {
    id: view

    required property BaseController controller
    default property alias content: contentHolder.data
    property Item emptyView
    property Item errorView
    // Offers the refresh button in the default failure view.
    property bool refreshable: false
    signal refresh

    readonly property int status: controller ? controller.status : BaseController.Loading

    // Made while loading and thrown away after: the indicator spins on the render thread, and
    // one that is merely hidden can go on asking for frames. Under a modal dialog nobody sees
    // it, so it waits there too.
    Loader {
        anchors.centerIn: parent
        active: view.status === BaseController.Loading && Navigator.dialogCount === 0
        source: "ObmLoading.qml"
    }

    Item {
        id: errorHolder
        anchors.fill: parent
        visible: view.status === BaseController.Error

        Column {
            objectName: "obmError"
            anchors.centerIn: parent
            visible: !view.errorView

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 200
                fillMode: Image.PreserveAspectFit
                // Decoded only while shown: every page has this view, few show it.
                source: errorHolder.visible ? "images/failed.png" : ""
                smooth: true
                mipmap: true
            }
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: failedText.implicitWidth
                height: Math.min(failedText.implicitHeight, 100)
                MongolText {
                    id: failedText
                    objectName: "obmFailedText"
                    height: 100
                    font.pixelSize: 14
                    color: "#8a000000"
                    text: Tr.t("failed")
                }
            }
            Item {
                width: 1
                height: 5
                visible: view.refreshable
            }
            CircleIconButton {
                objectName: "obmRefresh"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: view.refreshable
                icon: MongolIcons.refresh
                iconColor: Theme.primary
                onClicked: view.refresh()
            }
        }
    }

    Item {
        id: emptyHolder
        anchors.fill: parent
        visible: view.status === BaseController.Empty

        Column {
            objectName: "obmEmpty"
            anchors.centerIn: parent
            visible: !view.emptyView

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 200
                fillMode: Image.PreserveAspectFit
                source: emptyHolder.visible ? "images/empty.png" : ""
                smooth: true
                mipmap: true
            }
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: emptyText.implicitWidth
                height: Math.min(emptyText.implicitHeight, 100)
                MongolText {
                    id: emptyText
                    objectName: "obmEmptyText"
                    height: 100
                    font.pixelSize: 14
                    color: "#8a000000"
                    text: Tr.t("empty")
                }
            }
        }
    }

    Item {
        id: contentHolder
        objectName: "obmContent"
        anchors.fill: parent
        visible: view.status === BaseController.Content
    }

    Binding {
        when: view.errorView !== null
        target: view.errorView
        property: "parent"
        value: errorHolder
    }
    Binding {
        when: view.emptyView !== null
        target: view.emptyView
        property: "parent"
        value: emptyHolder
    }
}
