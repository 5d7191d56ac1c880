pragma ComponentBehavior: Bound
import QtQuick
import Mongol
import Tavelo.Ime

// The keys of one layout, centred across the keyboard's width. Draws nothing while the
// layout's keys are hidden.
Rectangle {
    id: view

    required property BaseEmbedTextInputControlState control

    visible: view.control !== null && view.control.softLayoutVisible
    color: "#C8C9D0"

    // On the Mongolian layout a tap between the keys goes nowhere.
    MouseArea {
        anchors.fill: parent
        enabled: view.control !== null && view.control.absorbsGaps
    }

    Item {
        objectName: "keyGrid"
        anchors.horizontalCenter: parent.horizontalCenter
        width: view.control ? view.control.gridWidth : 0
        height: parent.height

        Repeater {
            model: view.control ? view.control.keys : []

            delegate: Rectangle {
                id: key
                required property var modelData
                required property int index

                objectName: "key_" + modelData.name
                x: modelData.x
                y: modelData.y
                width: modelData.width
                height: modelData.height
                radius: 8
                color: {
                    if (modelData.kind === "icon")
                        return modelData.highlighted ? "#2196F3" : modelData.selected ? "white" : "#99A2AC";
                    return modelData.kind === "page" ? "#99A2AC" : "white";
                }

                Text {
                    anchors.centerIn: parent
                    visible: key.modelData.kind !== "icon" && !key.modelData.turned
                    text: key.modelData.label
                    font.pixelSize: key.modelData.fontSize
                    color: "black"
                }
                MongolText {
                    anchors.centerIn: parent
                    visible: key.modelData.kind !== "icon" && key.modelData.turned
                    text: key.modelData.label
                    font.pixelSize: key.modelData.fontSize
                    color: "black"
                }
                Text {
                    anchors.centerIn: parent
                    visible: key.modelData.kind === "icon"
                    text: key.modelData.icon
                    font.family: MongolIcons.family
                    font.pixelSize: 24
                    color: key.modelData.highlighted ? "white" : "black"
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: view.control.pressKey(key.index)
                    onPressAndHold: view.control.longPressKey(key.index)
                }
            }
        }
    }
}
