import QtQuick
import Mongol
import Tavelo.Shell

// A dialog button with a vertical label: raised (filled with the primary colour) or outlined.
MongolButton {
    id: button

    property bool raised: false

    variant: raised ? MongolButton.Raised : MongolButton.Outlined
    accent: Theme.primary
    accentForeground: Theme.onPrimary
    Accessible.name: MenkExport.spoken(button.text)
}
