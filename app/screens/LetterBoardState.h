#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The Mongolian letter board's keys and its selected key: four columns of seven initials, the
// last key standing for all of them. Pressing another key selects it and reports the initial's
// letter code ("" for all); pressing the selected key does nothing.
class LetterBoardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // [{label, chars}] in column order, seven to a column.
    Q_PROPERTY(QVariantList keys READ keys CONSTANT)
    Q_PROPERTY(int selected READ selected NOTIFY selectedChanged)

public:
    static constexpr int columns = 4;
    static constexpr int rows = 7;

    struct Key {
        QString label; // Menk-coded
        QString chars; // the letter code reported
    };

    explicit LetterBoardState(QObject* parent = nullptr);

    static const QList<Key>& table();
    // The letter code of a label; "" for the all-initials key and for any label without an entry.
    static QString charsFor(const QString& label);

    QVariantList keys() const;
    int selected() const { return _selected; }
    QString selectedLabel() const { return table().at(_selected).label; }

    Q_INVOKABLE void press(int index);

signals:
    void selectedChanged();
    void letterChosen(const QString& chars);

private:
    int _selected;
};
