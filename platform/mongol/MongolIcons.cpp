#include "MongolIcons.h"

#include "MongolFonts.h"

QString MongolIcons::family() {
    return mongol::kIconFamily;
}

QList<char16_t> MongolIcons::allCodePoints() {
    namespace i = mongol::icons;
    return {i::home,           i::search,         i::person,     i::expandMore,       i::moreVert,
            i::favoriteBorder, i::playlistAdd,    i::share,      i::favorite,         i::helpOutline,
            i::refresh,        i::close,          i::minimize,   i::maximize,         i::restore,
            i::skipPrevious,   i::skipNext,       i::playCircle, i::pauseCircle,      i::volumeUp,
            i::volumeOff,      i::repeat,         i::repeatOne,  i::shuffle,          i::assessment,
            i::bookmark,       i::bookmarkBorder, i::keyboard,   i::keyboardCapslock, i::backspace,
            i::language,       i::keyboardReturn, i::done,       i::arrowForward,     i::logout};
}

QStringList MongolIcons::allNames() {
    return {QStringLiteral("home"),
            QStringLiteral("search"),
            QStringLiteral("person"),
            QStringLiteral("expandMore"),
            QStringLiteral("moreVert"),
            QStringLiteral("favoriteBorder"),
            QStringLiteral("playlistAdd"),
            QStringLiteral("share"),
            QStringLiteral("favorite"),
            QStringLiteral("helpOutline"),
            QStringLiteral("refresh"),
            QStringLiteral("close"),
            QStringLiteral("minimize"),
            QStringLiteral("maximize"),
            QStringLiteral("restore"),
            QStringLiteral("skipPrevious"),
            QStringLiteral("skipNext"),
            QStringLiteral("playCircle"),
            QStringLiteral("pauseCircle"),
            QStringLiteral("volumeUp"),
            QStringLiteral("volumeOff"),
            QStringLiteral("repeat"),
            QStringLiteral("repeatOne"),
            QStringLiteral("shuffle"),
            QStringLiteral("assessment"),
            QStringLiteral("bookmark"),
            QStringLiteral("bookmarkBorder"),
            QStringLiteral("keyboard"),
            QStringLiteral("keyboardCapslock"),
            QStringLiteral("backspace"),
            QStringLiteral("language"),
            QStringLiteral("keyboardReturn"),
            QStringLiteral("done"),
            QStringLiteral("arrowForward"),
            QStringLiteral("logout")};
}
