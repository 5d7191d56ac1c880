pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Qt.labs.qmlmodels
import Mongol
import Tavelo.Shell
import Tavelo.Screens
import Tavelo.Ime

// The search page: the query field and its button on the left, the singers and songs found in
// one sideways list beside them, and the embedded keyboard below both.
Item {
    id: page

    required property SearchController controller

    Item {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: keyboard.top

        Column {
            id: queryColumn
            x: 16
            y: 16
            spacing: 10

            MongolTextField {
                id: queryField
                objectName: "searchField"
                height: Math.max(120, Math.min(320, content.height - 16 - 10 - 40 - 16))
                label: Tr.t("search_hint")
                inputAction: TextInputAction.Search
                focusColor: Theme.primary
                font.pixelSize: 16
                Component.onCompleted: text = page.controller.query
                onTextChanged: page.controller.query = text
                onAccepted: page.controller.search()
            }
            Button {
                objectName: "searchButton"
                anchors.horizontalCenter: queryField.horizontalCenter
                width: 50
                height: 40
                // The field keeps the focus (and the keyboard) when the button is pressed.
                focusPolicy: Qt.NoFocus
                background: Rectangle {
                    radius: 4
                    color: Theme.primary
                }
                contentItem: Text {
                    text: MongolIcons.search
                    font.family: MongolIcons.family
                    font.pixelSize: 22
                    color: "white"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: page.controller.search()
            }
        }

        Obm {
            anchors.left: queryColumn.right
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            controller: page.controller

            SideList {
                id: results
                objectName: "searchResults"
                anchors.fill: parent
                anchors.topMargin: 8
                anchors.bottomMargin: 8
                spacing: 0
                model: page.controller.items

                delegate: DelegateChooser {
                    role: "kind"

                    DelegateChoice {
                        roleValue: "header"
                        Item {
                            id: sectionHeader
                            required property string name
                            objectName: "searchHeader"
                            width: header.implicitWidth + 16
                            height: ListView.view.height
                            MongolText {
                                id: header
                                x: 8
                                y: 8
                                text: Tr.t(sectionHeader.name)
                                font.pixelSize: 22
                                color: "#de000000"
                            }
                        }
                    }
                    DelegateChoice {
                        roleValue: "singer"
                        MongolListTile {
                            id: singerTile
                            required property int itemIndex
                            required property string name
                            required property string detail
                            required property bool hasResume
                            required property string photos
                            objectName: "singerTile"
                            height: ListView.view.height
                            leading: CorvaneImage {
                                width: 50
                                height: 50
                                radius: 8
                                source: singerTile.photos
                            }
                            title: MongolText {
                                text: singerTile.name
                                font.pixelSize: 16
                                color: "#de000000"
                            }
                            subtitle: MongolText {
                                text: singerTile.hasResume ? singerTile.detail : Tr.t("singer")
                                font.pixelSize: 12
                                color: "#8a000000"
                            }
                            onClicked: page.controller.openSinger(singerTile.itemIndex)
                        }
                    }
                    DelegateChoice {
                        roleValue: "song"
                        MongolListTile {
                            id: songTile
                            required property int itemIndex
                            required property string name
                            required property string detail
                            objectName: "songTile"
                            height: ListView.view.height
                            title: MongolText {
                                text: songTile.name
                                font.pixelSize: 16
                                color: "#de000000"
                            }
                            subtitle: MongolText {
                                text: songTile.detail
                                font.pixelSize: 12
                                color: "#8a000000"
                            }
                            onClicked: page.controller.playSong(songTile.itemIndex)
                        }
                    }
                    DelegateChoice {
                        roleValue: "toggle"
                        Item {
                            id: toggle
                            required property string section
                            required property bool collapsed
                            objectName: section === "song" ? "songsToggle" : "singersToggle"
                            width: 40
                            height: ListView.view.height
                            MongolText {
                                objectName: "toggleText"
                                anchors.horizontalCenter: parent.horizontalCenter
                                anchors.verticalCenter: parent.verticalCenter
                                text: Tr.t(toggle.collapsed ? "un_collapse" : "collapse")
                                font.pixelSize: 14
                                color: Theme.primary
                            }
                            ClickTap {
                                onTapped: toggle.section === "song" ? page.controller.toggleSongs()
                                                                    : page.controller.toggleSingers()
                            }
                        }
                    }
                }

            }
        }
    }

    EmbedKeyboard {
        id: keyboard
        objectName: "embedKeyboard"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        layouts: [
            MenkLayout {
                wordDatabase: true
            },
            EnglishLayout {}
        ]
        primaryColor: Theme.primary
    }
}
