#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The one icon table of the application: code points of the bundled Material Icons font.
// Where the screens were first drawn with the "LineariconsFree" font, the comment names the
// code point of that font that the Material icon stands in for.
namespace mongol::icons {

inline constexpr char16_t home = 0xE88A;           // LineariconsFree 59495
inline constexpr char16_t search = 0xE8B6;         // LineariconsFree 59606
inline constexpr char16_t person = 0xE7FF;         // LineariconsFree 59537 (person_outline)
inline constexpr char16_t expandMore = 0xE5CF;     // LineariconsFree 0xE8DB (chevron down)
inline constexpr char16_t moreVert = 0xE5D4;       // LineariconsFree 0xE887 (menu button)
inline constexpr char16_t favoriteBorder = 0xE87E; // LineariconsFree 0xE87A (heart outline)
inline constexpr char16_t playlistAdd = 0xE03B;    // LineariconsFree 0xE890 (add to album)
inline constexpr char16_t share = 0xE80D;          // LineariconsFree 0xE8CF
inline constexpr char16_t favorite = 0xE87D;       // filled heart
inline constexpr char16_t helpOutline = 0xE8FD;
inline constexpr char16_t refresh = 0xE5D5;
inline constexpr char16_t close = 0xE5CD;
inline constexpr char16_t minimize = 0xE931;
inline constexpr char16_t maximize = 0xE3C6; // crop_square
inline constexpr char16_t restore = 0xE3E0;  // filter_none
inline constexpr char16_t skipPrevious = 0xE045;
inline constexpr char16_t skipNext = 0xE044;
inline constexpr char16_t playCircle = 0xE039;  // play_circle_outline
inline constexpr char16_t pauseCircle = 0xE036; // pause_circle_outline
inline constexpr char16_t volumeUp = 0xE050;
inline constexpr char16_t volumeOff = 0xE04F;
inline constexpr char16_t repeat = 0xE040;
inline constexpr char16_t repeatOne = 0xE041;
inline constexpr char16_t shuffle = 0xE043;
inline constexpr char16_t assessment = 0xE85C; // bar chart (queue)
inline constexpr char16_t bookmark = 0xE866;
inline constexpr char16_t bookmarkBorder = 0xE867;
inline constexpr char16_t keyboard = 0xE312;
inline constexpr char16_t keyboardCapslock = 0xE318;
inline constexpr char16_t backspace = 0xE14A;
inline constexpr char16_t language = 0xE894; // globe
inline constexpr char16_t keyboardReturn = 0xE31B;
inline constexpr char16_t done = 0xE876; // tick
inline constexpr char16_t arrowForward = 0xE5C8;
inline constexpr char16_t logout = 0xE879;      // exit_to_app
inline constexpr char16_t arrowCircle = 0xEAAA; // arrow_circle_right
inline constexpr char16_t send = 0xE163;
inline constexpr char16_t route = 0xE52E; // directions
inline constexpr char16_t call = 0xE0B0;
inline constexpr char16_t add = 0xE145;             // plus sign (new album)
inline constexpr char16_t doubleArrowUp = 0xEACF;   // keyboard_double_arrow_up (cover: open)
inline constexpr char16_t doubleArrowDown = 0xEAD0; // keyboard_double_arrow_down (cover: close)
inline constexpr char16_t arrowBack = 0xE5C4;

} // namespace mongol::icons

// The same table for QML: `MongolIcons.home` is a one-character text to show in a Text whose
// font.family is `MongolIcons.family`.
class MongolIcons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)
    Q_PROPERTY(QStringList allNames READ allNames CONSTANT)
    Q_PROPERTY(QString home READ home CONSTANT)
    Q_PROPERTY(QString search READ search CONSTANT)
    Q_PROPERTY(QString person READ person CONSTANT)
    Q_PROPERTY(QString expandMore READ expandMore CONSTANT)
    Q_PROPERTY(QString moreVert READ moreVert CONSTANT)
    Q_PROPERTY(QString favoriteBorder READ favoriteBorder CONSTANT)
    Q_PROPERTY(QString playlistAdd READ playlistAdd CONSTANT)
    Q_PROPERTY(QString share READ share CONSTANT)
    Q_PROPERTY(QString favorite READ favorite CONSTANT)
    Q_PROPERTY(QString helpOutline READ helpOutline CONSTANT)
    Q_PROPERTY(QString refresh READ refresh CONSTANT)
    Q_PROPERTY(QString close READ close CONSTANT)
    Q_PROPERTY(QString minimize READ minimize CONSTANT)
    Q_PROPERTY(QString maximize READ maximize CONSTANT)
    Q_PROPERTY(QString restore READ restore CONSTANT)
    Q_PROPERTY(QString skipPrevious READ skipPrevious CONSTANT)
    Q_PROPERTY(QString skipNext READ skipNext CONSTANT)
    Q_PROPERTY(QString playCircle READ playCircle CONSTANT)
    Q_PROPERTY(QString pauseCircle READ pauseCircle CONSTANT)
    Q_PROPERTY(QString volumeUp READ volumeUp CONSTANT)
    Q_PROPERTY(QString volumeOff READ volumeOff CONSTANT)
    Q_PROPERTY(QString repeat READ repeat CONSTANT)
    Q_PROPERTY(QString repeatOne READ repeatOne CONSTANT)
    Q_PROPERTY(QString shuffle READ shuffle CONSTANT)
    Q_PROPERTY(QString assessment READ assessment CONSTANT)
    Q_PROPERTY(QString bookmark READ bookmark CONSTANT)
    Q_PROPERTY(QString bookmarkBorder READ bookmarkBorder CONSTANT)
    Q_PROPERTY(QString keyboard READ keyboard CONSTANT)
    Q_PROPERTY(QString keyboardCapslock READ keyboardCapslock CONSTANT)
    Q_PROPERTY(QString backspace READ backspace CONSTANT)
    Q_PROPERTY(QString language READ language CONSTANT)
    Q_PROPERTY(QString keyboardReturn READ keyboardReturn CONSTANT)
    Q_PROPERTY(QString done READ done CONSTANT)
    Q_PROPERTY(QString arrowForward READ arrowForward CONSTANT)
    Q_PROPERTY(QString logout READ logout CONSTANT)
    Q_PROPERTY(QString arrowCircle READ arrowCircle CONSTANT)
    Q_PROPERTY(QString send READ send CONSTANT)
    Q_PROPERTY(QString route READ route CONSTANT)
    Q_PROPERTY(QString call READ call CONSTANT)
    Q_PROPERTY(QString add READ add CONSTANT)
    Q_PROPERTY(QString doubleArrowUp READ doubleArrowUp CONSTANT)
    Q_PROPERTY(QString doubleArrowDown READ doubleArrowDown CONSTANT)
    Q_PROPERTY(QString arrowBack READ arrowBack CONSTANT)

public:
    using QObject::QObject;
    static QString family();
    // Every code point of the table, for the check that the font draws each of them.
    static QList<char16_t> allCodePoints();
    // The property names of the table, in its order.
    static QStringList allNames();

    static QString home() { return glyph(mongol::icons::home); }
    static QString search() { return glyph(mongol::icons::search); }
    static QString person() { return glyph(mongol::icons::person); }
    static QString expandMore() { return glyph(mongol::icons::expandMore); }
    static QString moreVert() { return glyph(mongol::icons::moreVert); }
    static QString favoriteBorder() { return glyph(mongol::icons::favoriteBorder); }
    static QString playlistAdd() { return glyph(mongol::icons::playlistAdd); }
    static QString share() { return glyph(mongol::icons::share); }
    static QString favorite() { return glyph(mongol::icons::favorite); }
    static QString helpOutline() { return glyph(mongol::icons::helpOutline); }
    static QString refresh() { return glyph(mongol::icons::refresh); }
    static QString close() { return glyph(mongol::icons::close); }
    static QString minimize() { return glyph(mongol::icons::minimize); }
    static QString maximize() { return glyph(mongol::icons::maximize); }
    static QString restore() { return glyph(mongol::icons::restore); }
    static QString skipPrevious() { return glyph(mongol::icons::skipPrevious); }
    static QString skipNext() { return glyph(mongol::icons::skipNext); }
    static QString playCircle() { return glyph(mongol::icons::playCircle); }
    static QString pauseCircle() { return glyph(mongol::icons::pauseCircle); }
    static QString volumeUp() { return glyph(mongol::icons::volumeUp); }
    static QString volumeOff() { return glyph(mongol::icons::volumeOff); }
    static QString repeat() { return glyph(mongol::icons::repeat); }
    static QString repeatOne() { return glyph(mongol::icons::repeatOne); }
    static QString shuffle() { return glyph(mongol::icons::shuffle); }
    static QString assessment() { return glyph(mongol::icons::assessment); }
    static QString bookmark() { return glyph(mongol::icons::bookmark); }
    static QString bookmarkBorder() { return glyph(mongol::icons::bookmarkBorder); }
    static QString keyboard() { return glyph(mongol::icons::keyboard); }
    static QString keyboardCapslock() { return glyph(mongol::icons::keyboardCapslock); }
    static QString backspace() { return glyph(mongol::icons::backspace); }
    static QString language() { return glyph(mongol::icons::language); }
    static QString keyboardReturn() { return glyph(mongol::icons::keyboardReturn); }
    static QString done() { return glyph(mongol::icons::done); }
    static QString arrowForward() { return glyph(mongol::icons::arrowForward); }
    static QString logout() { return glyph(mongol::icons::logout); }
    static QString arrowCircle() { return glyph(mongol::icons::arrowCircle); }
    static QString send() { return glyph(mongol::icons::send); }
    static QString route() { return glyph(mongol::icons::route); }
    static QString call() { return glyph(mongol::icons::call); }
    static QString add() { return glyph(mongol::icons::add); }
    static QString doubleArrowUp() { return glyph(mongol::icons::doubleArrowUp); }
    static QString doubleArrowDown() { return glyph(mongol::icons::doubleArrowDown); }
    static QString arrowBack() { return glyph(mongol::icons::arrowBack); }

private:
    static QString glyph(char16_t code) { return QString(QChar(code)); }
};
