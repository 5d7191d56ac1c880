import QtQuick
import Mongol
import Tavelo.Kit
import Tavelo.Shell

// The top bar of the framed pages: the product's name and the help button at its end.
Rectangle {
    id: bar

    property string title: "Tavelo"

    color: Theme.appBarBackground

    // Shown whenever there is a page to return to.
    Item {
        id: back
        objectName: "backButton"
        visible: Navigator.canGoBack
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: visible ? 40 : 0
        height: 40

        Rectangle {
            anchors.centerIn: parent
            width: 34
            height: 34
            radius: 17
            color: backHover.hovered ? "#0f000000" : "transparent"
        }
        Text {
            anchors.centerIn: parent
            text: MongolIcons.arrowBack
            font.family: MongolIcons.family
            font.pixelSize: 22
            color: Theme.appBarForeground
        }
        HoverHandler {
            id: backHover
            cursorShape: Qt.PointingHandCursor
        }
        ClickTap {
            onTapped: Navigator.backPage()
        }
    }

    Text {
        objectName: "appBarTitle"
        anchors.left: back.right
        anchors.leftMargin: back.visible ? 4 : 16
        anchors.verticalCenter: parent.verticalCenter
        text: bar.title
        color: Theme.appBarForeground
        font.pixelSize: 20
        font.weight: Font.Medium
    }

    // Wholly below the window's title strip (32 high from the same top edge), whose close
    // button lies right above it: a click on the icon never reaches that button.
    Item {
        id: help
        objectName: "helpButton"
        anchors.right: parent.right
        anchors.rightMargin: 2
        anchors.top: parent.top
        anchors.topMargin: 32
        anchors.bottom: parent.bottom
        width: 40

        Rectangle {
            anchors.centerIn: parent
            width: 24
            height: 24
            radius: 12
            color: helpHover.hovered ? "#0f000000" : "transparent"
        }
        Text {
            anchors.centerIn: parent
            text: MongolIcons.helpOutline
            font.family: MongolIcons.family
            font.pixelSize: 22
            color: Qt.rgba(0, 0, 0, 0.2)
        }
        HoverHandler {
            id: helpHover
            cursorShape: Qt.PointingHandCursor
        }
        ClickTap {
            onTapped: FrameUtil.openHelp()
        }
    }
}
