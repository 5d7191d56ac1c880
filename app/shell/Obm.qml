pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Mongol
import Tavelo.Shell

// The page-state view every page uses: a progress indicator while loading, the failure view
// (optionally with a refresh button), the empty view, or the page's own content, following
// its controller's state.
//
//   Obm { controller: page.controller; content: Component { ... }; refreshable: true
//         onRefresh: page.controller.load() }
Item {
    id: view

    required property BaseController controller
    // Builds the content; it reads the controller's value itself.
    property Component content
    // Replace the default empty and failure views.
    property Component emptyView
    property Component errorView
    // Offers the refresh button in the default failure view.
    property bool refreshable: false
    signal refresh

    readonly property int status: controller ? controller.status : BaseController.Loading

    Loader {
        objectName: "obmLoading"
        anchors.fill: parent
        active: view.status === BaseController.Loading
        sourceComponent: Item {
            BusyIndicator {
                anchors.centerIn: parent
                running: true
                palette.dark: Theme.primary
            }
        }
    }

    Loader {
        objectName: "obmError"
        anchors.fill: parent
        active: view.status === BaseController.Error
        sourceComponent: view.errorView ? view.errorView : defaultError
    }

    Loader {
        objectName: "obmEmpty"
        anchors.fill: parent
        active: view.status === BaseController.Empty
        sourceComponent: view.emptyView ? view.emptyView : defaultEmpty
    }

    Loader {
        objectName: "obmContent"
        anchors.fill: parent
        active: view.status === BaseController.Content
        sourceComponent: view.content
    }

    Component {
        id: defaultError
        Item {
            Column {
                anchors.centerIn: parent
                spacing: 0

                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 200
                    fillMode: Image.PreserveAspectFit
                    source: "images/failed.png"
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
    }

    Component {
        id: defaultEmpty
        Item {
            Column {
                anchors.centerIn: parent

                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 200
                    fillMode: Image.PreserveAspectFit
                    source: "images/empty.png"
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
    }
}
