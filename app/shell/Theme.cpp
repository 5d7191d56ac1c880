#include "shell/Theme.h"

Theme::Theme(QObject* parent)
    : QObject(parent) {
    // QColor(QRgb) drops alpha; keep the transparent secondary transparent.
    secondary = QColor::fromRgba(0x00000000u);
    primary = QColor::fromRgba(0xFF00A6A3u);
    onSecondary = QColor::fromRgba(0xFF00A6A3u);
    error = QColor::fromRgba(0xFFFF5252u);
    surface = QColor::fromRgba(0xFFFAFAFAu);
    appBarBackground = QColor::fromRgba(0xFFFAFAFAu);
}

const Theme& Theme::build() {
    static const Theme theme;
    return theme;
}
