pragma ComponentBehavior: Bound
import QtQuick
import Tavelo.Shell

// The privacy consent, in Chinese. Only agreeing closes it.
Item {
    id: root

    readonly property string family: "NotoSansSCSubset"
    readonly property real maxBodyHeight: Math.max(120, (parent ? parent.height : 670) - 48 - 140)

    width: surface.width
    height: surface.height

    DialogSurface {
        id: surface
        width: 400 + 48
        height: column.height

        Column {
            id: column
            width: parent.width

            Item {
                width: 1
                height: 24
            }
            Text {
                objectName: "privacyTitle"
                x: 24
                text: PrivacyConsent.title
                font.family: root.family
                font.pixelSize: 20
                font.weight: Font.Medium
                color: "#de000000"
            }
            Item {
                width: 1
                height: 16
            }

            Flickable {
                id: scroller
                x: 24
                width: 400
                height: Math.min(body.height, root.maxBodyHeight)
                contentWidth: width
                contentHeight: body.height
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Column {
                    id: body
                    width: 400

                    Text {
                        objectName: "privacyBody"
                        width: parent.width
                        wrapMode: Text.Wrap
                        textFormat: Text.StyledText
                        text: PrivacyConsent.bodyMarkup
                        linkColor: "blue"
                        font.family: root.family
                        font.pixelSize: 15
                        lineHeight: 1.3
                        color: "#99000000"
                        onLinkActivated: PrivacyConsent.openPolicy()

                        HoverHandler {
                            cursorShape: parent.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
                        }
                    }
                    Item {
                        width: 1
                        height: 16
                    }
                    Text {
                        objectName: "privacyNotice"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: PrivacyConsent.notice
                        font.family: root.family
                        font.pixelSize: 15
                        lineHeight: 1.3
                        color: "#99000000"
                    }
                }
            }

            Item {
                width: 1
                height: 24
            }

            Row {
                anchors.right: parent.right
                anchors.rightMargin: 8
                spacing: 8

                Rectangle {
                    objectName: "disagreeButton"
                    width: disagreeLabel.implicitWidth + 16
                    height: 36
                    radius: 4
                    color: disagreeTap.pressed ? Qt.rgba(0, 0.651, 0.639, 0.12)
                                               : disagreeHover.hovered ? Qt.rgba(0, 0.651, 0.639, 0.04) : "transparent"
                    Text {
                        id: disagreeLabel
                        anchors.centerIn: parent
                        text: PrivacyConsent.disagreeText
                        font.family: root.family
                        font.pixelSize: 14
                        font.weight: Font.Medium
                        color: Theme.primary
                    }
                    HoverHandler {
                        id: disagreeHover
                        cursorShape: Qt.PointingHandCursor
                    }
                    ClickTap {
                        id: disagreeTap
                        onTapped: PrivacyConsent.disagree()
                    }
                }

                Rectangle {
                    objectName: "agreeButton"
                    width: Math.max(64, agreeLabel.implicitWidth + 32)
                    height: 36
                    radius: 4
                    color: agreeTap.pressed ? Qt.darker(Theme.primary, 1.15) : Theme.primary
                    Text {
                        id: agreeLabel
                        anchors.centerIn: parent
                        text: PrivacyConsent.agreeText
                        font.family: root.family
                        font.pixelSize: 14
                        font.weight: Font.Medium
                        color: Theme.onPrimary
                    }
                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }
                    ClickTap {
                        id: agreeTap
                        onTapped: PrivacyConsent.agree()
                    }
                }
            }

            Item {
                width: 1
                height: 8
            }
        }
    }
}
