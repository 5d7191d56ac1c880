#pragma once

#include <QString>
#include <QStringList>

namespace ime {

// The pending input of one keyboard layout: the letters typed so far and the candidates
// they give. The candidate bar owns one and is the only writer.
class LayoutConverter {
public:
    virtual ~LayoutConverter() = default;

    const QString& layoutText() const { return _layoutText; }
    const QStringList& suggestions() const { return _suggestions; }

    virtual void appendLayoutText(const QString& letter);
    // Drops the candidates and the last letter, or every letter when all is true.
    virtual void backspaceLayoutText(bool all);
    // The picked word ends the pending input.
    virtual void confirmWord(const QString& word);

protected:
    QString _layoutText;
    QStringList _suggestions;
};

} // namespace ime
