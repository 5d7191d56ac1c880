#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// One line of words.txt:  LATIN COUNT [sep] [> NEXT NEXT ...]
struct WordEntry {
    QString latin;
    qint64 count = 0;
    bool separatedFinal = false;
    QStringList next;
    int line = 0;
};

struct WordList {
    QVector<WordEntry> entries;
    QStringList errors;
};

WordList readWordList(const QString& path);
