#include "screens/LetterBoardState.h"

namespace {

LetterBoardState::Key key(const char16_t* label, const char* chars) {
    return {QString::fromUtf16(label), QString::fromLatin1(chars)};
}

} // namespace

LetterBoardState::LetterBoardState(QObject* parent)
    : QObject(parent)
    , _selected(int(table().size()) - 1) {}

const QList<LetterBoardState::Key>& LetterBoardState::table() {
    // Column by column, top to bottom. Two initials share "z"; the last key lists everyone.
    static const QList<Key> keys{
        key(u"\uE264", "a"),
        key(u"\uE270", "e"),
        key(u"\uE279", "i"),
        key(u"\uE28B", "c"),
        key(u"\uE283", "v"),
        key(u"\uE293", "o"),
        key(u"\uE2A0", "u"),

        key(u"\uE2B1\uE268", "n"),
        key(u"\uE2C1\uE26B", "b"),
        key(u"\uE2C8\uE26B", "p"),
        key(u"\uE2CE\uE268", "h"),
        key(u"\uE2E1\uE268", "g"),
        key(u"\uE2F1\uE268", "m"),
        key(u"\uE2F7\uE268", "l"),

        key(u"\uE2FD\uE268", "s"),
        key(u"\uE303\uE268", "x"),
        key(u"\uE308\uE268", "t"),
        key(u"\uE310\uE268", "d"),
        key(u"\uE315\uE268", "q"),
        key(u"\uE318\uE268", "j"),
        key(u"\uE31E\uE268", "y"),

        key(u"\uE322\uE268", "r"),
        key(u"\uE329\uE268", "w"),
        key(u"\uE32D\uE26B", "f"),
        key(u"\uE333\uE26B", "k"),
        key(u"\uE342\uE268", "z"),
        key(u"\uE33F\uE268", "z"),
        key(u"\uE2C2\uE2AA\uE2ED\uE2AC\uE313\uE273", ""),
    };
    return keys;
}

QString LetterBoardState::charsFor(const QString& label) {
    for (const Key& entry : table()) {
        if (entry.label == label)
            return entry.chars;
    }
    return {};
}

QVariantList LetterBoardState::keys() const {
    QVariantList result;
    for (const Key& entry : table())
        result.append(
            QVariantMap{{QStringLiteral("label"), entry.label}, {QStringLiteral("chars"), entry.chars}});
    return result;
}

void LetterBoardState::press(int index) {
    if (index < 0 || index >= table().size() || index == _selected)
        return;
    _selected = index;
    emit selectedChanged();
    emit letterChosen(charsFor(table().at(index).label));
}
