/*
 * Describes the word database's fixed layout: the 25 one-character table names, the lowercase
 * lookup form of Latin input, and the table a Menk word belongs to by its first code unit.
 * MenkWordDb finds a table's prepared statements by its position in tableNames(), so the order of
 * this list matters.
 */
#include "ime/core/MenkDbSchema.h"

#include <array>
#include <utility>

namespace ime {

const QStringList& MenkDbSchema::tableNames() {
    static const QStringList names = {
        QStringLiteral("a"), QStringLiteral("e"), QStringLiteral("i"), QStringLiteral(u"\u028A"),
        QStringLiteral("u"), QStringLiteral("n"), QStringLiteral("b"), QStringLiteral("p"),
        QStringLiteral("h"), QStringLiteral("g"), QStringLiteral("m"), QStringLiteral("l"),
        QStringLiteral("s"), QStringLiteral("x"), QStringLiteral("t"), QStringLiteral("d"),
        QStringLiteral("q"), QStringLiteral("j"), QStringLiteral("y"), QStringLiteral("r"),
        QStringLiteral("w"), QStringLiteral("f"), QStringLiteral("k"), QStringLiteral("c"),
        QStringLiteral("z"),
    };
    return names;
}

// An exact, case-sensitive match against each name.
bool MenkDbSchema::isTableName(QStringView name) {
    for (const QString& table : tableNames()) {
        if (name == table)
            return true;
    }
    return false;
}

QString MenkDbSchema::latinPrefix(QStringView latin) {
    // Lowering first lets the one test below also catch "O" and "V", so "Ova" becomes "ʊʊa".
    QString prefix = latin.toString().toLower();
    for (QChar& ch : prefix) {
        if (ch == u'o' || ch == u'v')
            ch = QChar(0x028A);
    }
    return prefix;
}

QString MenkDbSchema::tableForFirstUnit(char16_t unit) {
    // Upper end of each range of first code units (inclusive) and its table.
    static constexpr std::array<std::pair<char16_t, char16_t>, 30> ranges = {{
        {0xE26F, u'a'}, {0xE278, u'e'}, {0xE282, u'i'}, {0xE292, 0x028A}, {0xE2AC, u'u'}, {0xE2B0, u'e'},
        {0xE2C0, u'n'}, {0xE2C7, u'b'}, {0xE2CD, u'p'}, {0xE2E0, u'h'},   {0xE2F0, u'g'}, {0xE2F6, u'm'},
        {0xE2FC, u'l'}, {0xE302, u's'}, {0xE307, u'x'}, {0xE30D, u't'},   {0xE314, u'd'}, {0xE317, u'q'},
        {0xE31D, u'j'}, {0xE321, u'y'}, {0xE328, u'r'}, {0xE32C, u'w'},   {0xE332, u'f'}, {0xE33E, u'k'},
        {0xE341, u'c'}, {0xE344, u'z'}, {0xE347, u'h'}, {0xE34A, u'z'},   {0xE34D, u'l'}, {0xE34E, u'z'},
    }};
    // The bounds ascend, so the first one at or above the unit wins. For example, 0xE270 passes
    // 0xE26F and stops at 0xE278, giving "e". Some letters own more than one range.
    for (const auto& [last, table] : ranges) {
        if (unit <= last)
            return QString(QChar(table));
    }
    // Units above the last bound, 0xE34E, fall through to "c".
    return QStringLiteral("c");
}

} // namespace ime
