#pragma once

#include "ime/core/DbOther.h"
#include "ime/core/MenkLayoutConverter.h"

#include <QPointer>

namespace ime {

// Adds the word database to the rule candidates: frequent words that start with the typed
// letters while composing, and the words that usually follow a picked word.
class DBMenkLayoutConverter : public MenkLayoutConverter {
public:
    // Reads `database` (the one the composition root opened); without one, or once it is
    // gone, only the rule candidates are offered.
    explicit DBMenkLayoutConverter(const DbOther* database);

    void appendLayoutText(const QString& letter) override;
    void backspaceLayoutText(bool all) override;
    void confirmWord(const QString& word) override;

private:
    void _updateSuggestion();
    QStringList _dbSuggestion(const QString& text) const;
    QStringList _nextSuggestion(const QString& table, const QString& word) const;

    QPointer<const DbOther> _database;
};

} // namespace ime
