#include "ime/keyboard/KeyGrid.h"

#include "mongol/MongolIcons.h"

#include <QVariantMap>

namespace ime {

namespace {

KeyDef character(const QString& label, double width, const KeyGridInput& input) {
    KeyDef key;
    key.label = label;
    key.width = width;
    key.turned = input.menk && key_pages::menkTurned.contains(label);
    return key;
}

KeyDef iconKey(KeyAction action, const QString& icon, double width) {
    KeyDef key;
    key.kind = KeyKind::icon;
    key.action = action;
    key.icon = icon;
    key.width = width;
    return key;
}

KeyDef pageKey(KeyAction action, const QString& label, double width, int fontSize,
               const KeyGridInput& input) {
    KeyDef key = character(label, width, input);
    key.kind = KeyKind::page;
    key.action = action;
    key.fontSize = fontSize;
    return key;
}

KeyDef gap(double width) {
    KeyDef key;
    key.kind = KeyKind::gap;
    key.width = width;
    return key;
}

QList<KeyDef> bottomRow(const KeyGridInput& input) {
    const double a = input.geometry.a;
    const bool letters = input.page == EnglishLayoutType::letter;
    QList<KeyDef> row;
    const QString pageLabel = letters      ? QStringLiteral("123")
                              : input.menk ? key_pages::menkLetterPageLabel
                                           : QStringLiteral("ABC");
    row << pageKey(KeyAction::letterPage, pageLabel, 1.25 * a + 1.25, 16, input);
    row << iconKey(KeyAction::language, MongolIcons::language(), 1.25 * a + 1.25);
    KeyDef space = character(input.layoutName, input.menk ? 3 * a + 10 : 5 * a + 20, input);
    space.kind = KeyKind::space;
    space.fontSize = 16;
    space.turned = false;
    if (input.menk)
        row << character(key_pages::menkComma, a, input) << space
            << character(key_pages::menkFullStop, a, input);
    else
        row << space;
    KeyDef enter = iconKey(KeyAction::enter, input.enter.icon, 2.5 * a + 7.5);
    enter.highlighted = input.enter.highlighted;
    row << enter;
    return row;
}

} // namespace

KeyboardGeometry KeyboardGeometry::of(QSizeF window) {
    KeyboardGeometry g;
    g.portrait = window.width() <= window.height();
    g.width = std::min(window.width(), g.portrait ? 450.0 : 600.0);
    g.a = g.width / 10 - 5;
    g.b = g.portrait ? 9 * g.a / 7 : 32 * g.a / 53;
    return g;
}

EnterKeyLook EnterKeyLook::forAction(std::optional<mongol::InputAction> action) {
    using A = mongol::InputAction;
    if (!action)
        return {MongolIcons::keyboardReturn(), false};
    switch (*action) {
    case A::Done:
        return {MongolIcons::done(), true};
    case A::Go:
        return {MongolIcons::arrowCircle(), true};
    case A::Search:
        return {MongolIcons::search(), true};
    case A::Send:
        return {MongolIcons::send(), true};
    case A::Next:
        return {MongolIcons::skipNext(), false};
    case A::Previous:
        return {MongolIcons::skipPrevious(), false};
    case A::Continue:
        return {MongolIcons::arrowCircle(), false};
    case A::Join:
        return {MongolIcons::arrowCircle(), true};
    case A::Route:
        return {MongolIcons::route(), true};
    case A::EmergencyCall:
        return {MongolIcons::call(), true};
    case A::None:
    case A::Unspecified:
    case A::Newline:
        break;
    }
    return {MongolIcons::keyboardReturn(), false};
}

QList<KeyDef> buildKeyGrid(const KeyGridInput& input) {
    const double a = input.geometry.a;
    const double b = input.geometry.b;
    QList<QList<KeyDef>> rows(4);
    if (input.page == EnglishLayoutType::letter) {
        const QString letters = input.upperCase ? input.letters.toUpper() : input.letters.toLower();
        for (int i = 0; i < 10; ++i)
            rows[0] << character(letters.mid(i, 1), a, input);
        rows[1] << gap(a / 2);
        for (int i = 10; i < 19; ++i)
            rows[1] << character(letters.mid(i, 1), a, input);
        rows[1] << gap(a / 2);
        KeyDef caps = iconKey(KeyAction::caps, MongolIcons::keyboardCapslock(), 1.5 * a + 2.5);
        caps.selected = input.upperCase;
        rows[2] << caps;
        for (int i = 19; i < 26; ++i)
            rows[2] << character(letters.mid(i, 1), a, input);
        rows[2] << iconKey(KeyAction::backspace, MongolIcons::backspace(), 1.5 * a + 2.5);
    } else {
        const bool first = input.page == EnglishLayoutType::punctuation1;
        const QString& text = input.menk
                                  ? (first ? key_pages::menkPunctuation1 : key_pages::menkPunctuation2)
                                  : (first ? key_pages::englishPunctuation1 : key_pages::englishPunctuation2);
        for (int i = 0; i < 10; ++i)
            rows[0] << character(text.mid(i, 1), a, input);
        for (int i = 10; i < 20; ++i)
            rows[1] << character(text.mid(i, 1), a, input);
        const double side = (2 + a) * 5 / 3;
        rows[2] << pageKey(KeyAction::punctuationPage, first ? QStringLiteral("#+=") : QStringLiteral("123"),
                           side, 20, input);
        for (int i = 20; i < 25; ++i)
            rows[2] << character(text.mid(i, 1), 4 * a / 3 + 5.0 / 3, input);
        rows[2] << iconKey(KeyAction::backspace, MongolIcons::backspace(), side);
    }
    rows[3] = bottomRow(input);

    QList<KeyDef> keys;
    for (int r = 0; r < rows.size(); ++r) {
        double used = 0;
        for (const KeyDef& key : rows[r])
            used += key.width;
        const double room = std::max(0.0, input.geometry.width - used) / double(rows[r].size());
        double x = room / 2;
        for (KeyDef key : rows[r]) {
            key.x = x;
            key.y = 5 + r * (b + 10);
            key.height = b;
            x += key.width + room;
            if (key.kind != KeyKind::gap)
                keys << key;
        }
    }
    return keys;
}

QVariantList keyGridForQml(const QList<KeyDef>& keys) {
    QVariantList list;
    list.reserve(keys.size());
    for (const KeyDef& key : keys) {
        const char* kind = key.kind == KeyKind::character ? "character"
                           : key.kind == KeyKind::page    ? "page"
                           : key.kind == KeyKind::space   ? "space"
                                                          : "icon";
        static const char* const actions[] = {
            "type", "caps", "backspace", "letterPage", "punctuationPage", "language", "enter"};
        // Icon keys are named by what they do, the others by their label.
        const QString name =
            key.kind == KeyKind::icon ? QString::fromLatin1(actions[int(key.action)]) : key.label;
        list << QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kind)},
                            {QStringLiteral("name"), name},
                            {QStringLiteral("label"), key.label},
                            {QStringLiteral("icon"), key.icon},
                            {QStringLiteral("x"), key.x},
                            {QStringLiteral("y"), key.y},
                            {QStringLiteral("width"), key.width},
                            {QStringLiteral("height"), key.height},
                            {QStringLiteral("fontSize"), key.fontSize},
                            {QStringLiteral("turned"), key.turned},
                            {QStringLiteral("selected"), key.selected},
                            {QStringLiteral("highlighted"), key.highlighted}};
    }
    return list;
}

} // namespace ime
