#pragma once

#include "mongol/MongolTextInput.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariantList>

// The on-screen key grid of both layouts as plain data: sizes from the window, the keys of each
// page with their places, the Enter key's look. The layout states act on it; QML only draws it.
namespace ime {

enum class EnglishLayoutType { letter, punctuation1, punctuation2 };

struct KeyboardGeometry {
    bool portrait = true;
    double width = 0; // W
    double a = 0;     // key width
    double b = 0;     // key height
    // Four rows: 5 above the first, 10 between rows, 5 below the last.
    double height() const { return 4 * b + 40; }
    static KeyboardGeometry of(QSizeF window);
};

enum class KeyKind { character, page, space, icon, gap };
enum class KeyAction { type, caps, backspace, letterPage, punctuationPage, language, enter };

struct KeyDef {
    KeyKind kind = KeyKind::character;
    KeyAction action = KeyAction::type;
    QString label; // the text typed by a character key; the name on a page key or the space bar
    QString icon;
    double width = 0;
    double x = 0;
    double y = 0;
    double height = 0;
    int fontSize = 20;
    bool turned = false;
    bool selected = false;
    bool highlighted = false; // the Enter key in white on blue
};

struct EnterKeyLook {
    QString icon;
    bool highlighted = false;
    static EnterKeyLook forAction(std::optional<mongol::InputAction> action);
};

struct KeyGridInput {
    bool menk = true;
    EnglishLayoutType page = EnglishLayoutType::letter;
    bool upperCase = false;
    QString letters;
    QString layoutName;
    KeyboardGeometry geometry;
    EnterKeyLook enter;
};

namespace key_pages {
inline const QString menkPunctuation1 =
    QStringLiteral(u"1234567890-\uE24E\uE24F()\uE235@\u00A5\uE25F\u2022.,\uE251\uE250\uE238");
inline const QString menkPunctuation2 = QStringLiteral(
    u"\uE25B\uE25C{}#%^*+=\uE261/~\uE259\uE25A\uE255\uE256\uE257\uE258\u2022.,\uE251\uE250\uE238");
inline const QString englishPunctuation1 = QStringLiteral(u"1234567890-/:;()$&@\".,?!'");
inline const QString englishPunctuation2 = QStringLiteral(u"[]{}#%^*+=_\\|~<>\u20AC\u00A3\u00A5\u2022.,?!'");
inline const QString menkTurned = QStringLiteral(
    u"\uE24E\uE24F()\uE235\uE251\uE250\uE238\uE25B\uE25C{}\uE261~\uE259\uE25A\uE255\uE256\uE257\uE258\uE236"
    u"\uE237\uE270\n\uE264");
inline const QString menkLetterPageLabel = QStringLiteral(u"\uE270\n\uE264");
inline const QString menkComma = QStringLiteral(u"\uE236");
inline const QString menkFullStop = QStringLiteral(u"\uE237");
} // namespace key_pages

// Every key of the page, placed: rows spread with equal room around each key.
QList<KeyDef> buildKeyGrid(const KeyGridInput& input);
// The same keys for QML.
QVariantList keyGridForQml(const QList<KeyDef>& keys);

} // namespace ime
