#include "ime/core/DBMenkLayoutConverter.h"

#include "ime/core/DbOther.h"
#include "ime/core/MenkDbSchema.h"

namespace ime {

DBMenkLayoutConverter::DBMenkLayoutConverter(const DbOther* database)
    : _database(database) {}

void DBMenkLayoutConverter::appendLayoutText(const QString& letter) {
    MenkLayoutConverter::appendLayoutText(letter);
    _updateSuggestion();
}

void DBMenkLayoutConverter::backspaceLayoutText(bool all) {
    MenkLayoutConverter::backspaceLayoutText(all);
    _updateSuggestion();
}

void DBMenkLayoutConverter::confirmWord(const QString& word) {
    MenkLayoutConverter::confirmWord(word);
    const QString picked = word.trimmed();
    if (picked.isEmpty())
        return;
    _suggestions.append(_nextSuggestion(MenkDbSchema::tableForFirstUnit(picked.front().unicode()), picked));
}

void DBMenkLayoutConverter::_updateSuggestion() {
    if (_layoutText.isEmpty())
        return;
    // The rule candidates stay first; database words follow unless the rules gave them already.
    for (const QString& word : _dbSuggestion(_layoutText)) {
        if (!_suggestions.contains(word))
            _suggestions.append(word);
    }
}

QStringList DBMenkLayoutConverter::_dbSuggestion(const QString& text) const {
    if (text.isEmpty())
        return {};
    const QString prefix = MenkDbSchema::latinPrefix(text);
    const QString table = prefix.first(1);
    if (!MenkDbSchema::isTableName(table))
        return {};
    return _database ? _database->wordsWithPrefix(table, prefix) : QStringList();
}

QStringList DBMenkLayoutConverter::_nextSuggestion(const QString& table, const QString& word) const {
    const std::optional<QString> relations = _database ? _database->relations(table, word) : std::nullopt;
    if (!relations)
        return {};
    QStringList next = relations->split(u',');
    for (QString& part : next)
        part = part.trimmed();
    return next;
}

} // namespace ime
