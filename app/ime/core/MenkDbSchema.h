#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace ime {

// What the word database's queries fix: one table per first letter, named by one character,
// with the columns word (Menk codes), latin (lookup form), count and relations.
class MenkDbSchema {
public:
    static const QStringList& tableNames();
    static bool isTableName(QStringView name);

    // The lookup form of a normalised Latin text: lower case, with "o" and "v" (either case)
    // written "ʊ". The first character names the table.
    static QString latinPrefix(QStringView latin);

    // The table that holds a Menk word, from its first code unit (anything below the letters,
    // Latin letters and digits included, belongs to "a").
    static QString tableForFirstUnit(char16_t unit);
};

} // namespace ime
