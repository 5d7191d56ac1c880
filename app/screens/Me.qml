pragma ComponentBehavior: Bound
import QtQuick
import Qt.labs.qmlmodels
import Mongol
import Tavelo.Shell
import Tavelo.Screens

// The signed-in user, then their album sections, in one sideways list.
Item {
    id: page

    required property MeController controller

    Obm {
        anchors.fill: parent
        controller: page.controller

        SideList {
            id: sectionList
            objectName: "meSections"
            anchors.fill: parent
            spacing: 6
            model: page.controller.sections

            leading: Item {
                objectName: "userBlock"
                // The gap before the first section is the one between sections.
                width: userColumn.width + 24 + sectionList.spacing
                height: sectionList.height
                Column {
                    id: userColumn
                    spacing: 12

                    CorvaneImage {
                        objectName: "userAvatar"
                        width: 200
                        height: 200
                        radius: 100
                        source: page.controller.user.photos ?? ""
                    }
                Row {
                        id: userTexts
                        readonly property real textHeight: sectionList.height - 200 - 12
                        spacing: 10
                        height: textHeight

                        MongolText {
                            objectName: "userName"
                            height: userTexts.textHeight
                            maxLines: 1
                            elide: Qt.ElideRight
                            text: page.controller.user.name ?? ""
                            font.pixelSize: 24
                            color: "#de000000"
                        }
                        MongolText {
                            objectName: "userHometown"
                            visible: page.controller.user.showHometown ?? false
                            height: userTexts.textHeight
                            maxLines: 1
                            elide: Qt.ElideRight
                            text: page.controller.user.hometown ?? ""
                            font.pixelSize: 14
                            color: "#8a000000"
                        }
                        Column {
                            objectName: "userMembership"
                            visible: page.controller.user.showMembership ?? false
                            MongolText {
                                text: page.controller.user.memberTitle ?? ""
                                font.pixelSize: 14
                                color: "#8a000000"
                            }
                            MongolText {
                                objectName: "userMemberTime"
                                text: page.controller.user.membertime ?? ""
                                font.pixelSize: 14
                                color: "#8a000000"
                            }
                        }
                        Item {
                            objectName: "userMenu"
                            width: 30
                            height: 30

                            Text {
                                anchors.centerIn: parent
                                text: MongolIcons.moreVert
                                font.family: MongolIcons.family
                                font.pixelSize: 20
                                color: "#8a000000"
                            }
                            HoverHandler {
                                id: userMenuHover
                                cursorShape: Qt.PointingHandCursor
                            }
                            ClickTap {
                                onTapped: userMenu.popup()
                            }
                            MongolTooltip {
                                text: Tr.t("logout")
                                visible: userMenuHover.hovered
                            }
                            MongolPopupMenu {
                                id: userMenu
                                MongolMenuItem {
                                    objectName: "logoutItem"
                                    text: Tr.t("logout")
                                    onTriggered: page.controller.logout()
                                }
                            }
                        }
                    }
                }
            }

            delegate: DelegateChooser {
                role: "kind"

                DelegateChoice {
                    roleValue: "title"
                    Item {
                        id: sectionHead
                        required property string text
                        objectName: "albumSection"
                        // Sections stand further apart than the albums in them.
                        width: sectionTitle.width + 10
                        height: ListView.view.height

                        MongolText {
                            id: sectionTitle
                            objectName: "sectionTitle"
                            x: 10
                            height: parent.height
                            maxLines: 1
                            elide: Qt.ElideRight
                            text: sectionHead.text
                            font.pixelSize: 22
                            color: "#de000000"
                        }
                    }
                }
                DelegateChoice {
                    roleValue: "album"
                    AlbumTile {
                        required property int section
                        required property int albumIndex
                        required property string name
                        required property string resume
                        required property bool hasType
                        height: ListView.view.height
                        title: name
                        subtitle: resume
                        deletable: hasType
                        onTapped: page.controller.openAlbum(section, albumIndex)
                        onDeleteRequested: page.controller.deleteAlbum(section, albumIndex)
                    }
                }
            }
        }
    }
}
