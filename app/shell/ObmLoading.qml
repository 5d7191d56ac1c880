import QtQuick
import QtQuick.Controls.Basic
import Tavelo.Shell

// The page-state view's progress indicator.
BusyIndicator {
    objectName: "obmLoading"
    palette.dark: Theme.primary
}
