pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Qt.labs.qmlmodels
import Tavelo.Shell
import Tavelo.Screens

// The home page: the service's sections top to bottom.
Item {
    id: page

    required property HomeController controller

    Obm {
        anchors.fill: parent
        controller: page.controller
        refreshable: true
        onRefresh: page.controller.onRefresh()

        ListView {
            id: moduleList
            objectName: "moduleList"
            anchors.fill: parent
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: page.controller.modules
            // Sections are made, and their pictures fetched, a little before they scroll in;
            // each screen made ahead holds some 4 MB of pictures and painted text.
            cacheBuffer: 400
            ScrollBar.vertical: ScrollBar {}

            delegate: DelegateChooser {
                role: "kind"

                DelegateChoice {
                    roleValue: "banner"
                    BannerCarousel {
                        width: ListView.view.width
                        controller: page.controller
                    }
                }
                DelegateChoice {
                    roleValue: "grid"
                    ItemGrid {
                        width: ListView.view.width
                        controller: page.controller
                    }
                }
                DelegateChoice {
                    roleValue: "songs"
                    SongStrip {
                        width: ListView.view.width
                        controller: page.controller
                    }
                }
                DelegateChoice {
                    roleValue: "certificate"
                    CertificateLine {
                        width: ListView.view.width
                    }
                }
                DelegateChoice {
                    // Kinds the page does not show take no room.
                    Item {
                        objectName: "hiddenModule"
                        width: ListView.view.width
                        height: 0
                    }
                }
            }
        }
    }

    // Frames are reported only while the controller waits for one, and only frames that show
    // the page as it is then: not those the renderer draws on its own for the indicator.
    DrawnFrames {
        window: page.Window.window
        // The controller goes before its view when the window closes.
        active: page.controller !== null && page.controller.awaitingFrame
        onDrawn: page.controller.onFrameDrawn()
    }
}
