import QtQuick

// The membership page: it loads nothing.
Item {
    Text {
        objectName: "vipText"
        text: "vip page"
        font.pixelSize: 14
    }
}
