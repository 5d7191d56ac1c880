import QtQuick
import QtQuick.Templates as T
import Mongol

// A button with a vertical label: raised (filled), outlined, or text only. An optional icon
// (a MongolIcons glyph) sits above the label.
T.Button {
    id: control

    enum Variant { Raised, Outlined, Text }

    property int variant: MongolButton.Raised
    property color accent: "#00A6A3"
    property color accentForeground: "white"
    property string iconText: ""
    property real iconSize: 20
    readonly property color foreground: !enabled ? "#61000000"
                                      : variant === MongolButton.Raised ? accentForeground : accent

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 8
    rightPadding: 8
    topPadding: 16
    bottomPadding: 16
    hoverEnabled: true
    // Tab reaches it; a click leaves the focus where it was (a text field keeps its keyboard).
    focusPolicy: Qt.TabFocus
    font.family: "OnonSans"
    font.pixelSize: 14

    contentItem: Column {
        spacing: control.iconText !== "" && control.text !== "" ? 6 : 0
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: control.iconText !== ""
            text: control.iconText
            font.family: MongolIcons.family
            font.pixelSize: control.iconSize
            color: control.foreground
        }
        MongolText {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: control.text !== ""
            text: control.text
            font: control.font
            color: control.foreground
        }
    }

    background: Rectangle {
        implicitWidth: 36
        implicitHeight: 64
        radius: 4
        color: {
            if (control.variant === MongolButton.Raised) {
                if (!control.enabled)
                    return "#1F000000"
                return control.down ? Qt.darker(control.accent, 1.15)
                     : control.hovered ? Qt.lighter(control.accent, 1.08) : control.accent
            }
            if (control.down)
                return Qt.rgba(control.accent.r, control.accent.g, control.accent.b, 0.16)
            return control.hovered ? Qt.rgba(control.accent.r, control.accent.g, control.accent.b, 0.08)
                                   : "transparent"
        }
        // The focus ring of a button reached by Tab.
        border.width: control.visualFocus ? 2 : control.variant === MongolButton.Outlined ? 1 : 0
        border.color: control.visualFocus ? control.accent : "#1F000000"
    }
}
