import QtQuick
import Mongol

// Every interface text and every Menk letter code, for a person to read.
Rectangle {
    id: root
    required property var texts   // [{key, text}]
    required property var letters // [{code, text}]
    width: 1900
    height: content.implicitHeight + 40
    color: "white"

    Column {
        id: content
        x: 20
        y: 20
        width: root.width - 40
        spacing: 24

        Text { text: "Interface texts (OnonSans 20 px, columns break at 330 px)"; font.pixelSize: 16 }
        Flow {
            width: parent.width
            spacing: 10
            Repeater {
                model: root.texts
                delegate: Rectangle {
                    id: cell
                    required property var modelData
                    required property int index
                    objectName: "text_" + index
                    width: row.width + 12
                    height: 360
                    border.color: "#d0d0d0"
                    Row {
                        id: row
                        x: 6
                        y: 6
                        spacing: 4
                        MongolText {
                            text: cell.modelData.key
                            color: "#808080"
                            font.pixelSize: 11
                            font.family: "NotoSansSCSubset"
                        }
                        MongolText {
                            objectName: "gallery_text"
                            text: cell.modelData.text
                            font.pixelSize: 20
                            height: 330
                        }
                    }
                }
            }
        }

        Text { text: "Letter codes U+E264 .. U+E34F, each alone (OnonSans 30 px)"; font.pixelSize: 16 }
        Flow {
            width: parent.width
            spacing: 4
            Repeater {
                model: root.letters
                delegate: Rectangle {
                    id: letter
                    required property var modelData
                    width: 60
                    height: 96
                    border.color: "#e0e0e0"
                    MongolText {
                        x: 2
                        y: 2
                        text: letter.modelData.code
                        color: "#808080"
                        font.pixelSize: 10
                        font.family: "NotoSansSCSubset"
                    }
                    MongolText {
                        anchors.right: parent.right
                        anchors.rightMargin: 4
                        y: 8
                        text: letter.modelData.text
                        font.pixelSize: 30
                    }
                }
            }
        }

        Text { text: "MenkQagan (module titles), Chinese texts, icons"; font.pixelSize: 16 }
        Row {
            spacing: 20
            MongolText {
                text: root.texts.length > 20 ? root.texts[19].text + "\n" + root.texts[20].text : ""
                font.family: "MenkQagan"
                font.pixelSize: 26
            }
            MongolText {
                text: root.texts.length > 20 ? root.texts[19].text + "\n" + root.texts[20].text : ""
                font.pixelSize: 26
            }
            MongolRichText {
                height: 300
                font.pixelSize: 18
                MongolSpan { text: "已阅读并同意" }
                MongolSpan { text: "《用户协议》"; color: "blue"; link: true }
                MongolSpan { text: "和" }
                MongolSpan { text: "《会员协议》"; color: "blue"; underline: true }
            }
            Text {
                text: "Tavelo Tavelo音乐 官方网站 Tavelo"
                font.family: "NotoSansSCSubset"
                font.pixelSize: 18
            }
            Flow {
                width: 420
                spacing: 6
                Repeater {
                    model: MongolIcons.allNames
                    delegate: Text {
                        required property string modelData
                        text: MongolIcons[modelData]
                        font.family: MongolIcons.family
                        font.pixelSize: 28
                    }
                }
            }
        }
    }
}
