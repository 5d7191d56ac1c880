import QtQuick

// The tap of a clickable control. It takes the press for itself: a plain tap handler only
// watches the press and lets it go on, and then the control it sits in (a tile around its
// menu button) and every tap handler underneath (a card under a floating page) take the
// click as well, even below an area that accepts it. A list under the control may still take
// the press over once it turns into a drag.
TapHandler {
    gesturePolicy: TapHandler.ReleaseWithinBounds
}
