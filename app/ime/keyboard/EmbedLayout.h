#pragma once

#include "ime/core/DbOther.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace ime {

class BaseEmbedTextInputControlState;
class EmbedTextInput;

// One entry of a keyboard's layouts: makes a new layout state each time the layout is shown.
class EmbedLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("use MenkLayout or EnglishLayout")

public:
    using QObject::QObject;
    virtual std::unique_ptr<BaseEmbedTextInputControlState> create(EmbedTextInput& keyboard) = 0;
};

// The Mongolian layout. With `wordDatabase` set it offers the words of the word database as well
// (a DBMenkLayoutConverter); without it, the rule candidates alone. The database is the engine's
// WordDatabase singleton (the one the root opened) for a layout the engine builds, or the one
// handed to setWords(); held weakly, as the keyboard's window may outlive the run.
class MenkLayout : public EmbedLayout, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool wordDatabase READ wordDatabase WRITE setWordDatabase NOTIFY wordDatabaseChanged)

public:
    using EmbedLayout::EmbedLayout;
    std::unique_ptr<BaseEmbedTextInputControlState> create(EmbedTextInput& keyboard) override;

    bool wordDatabase() const { return _wordDatabase; }
    void setWordDatabase(bool on);
    DbOther* words() const { return _words; }
    void setWords(DbOther* words) { _words = words; }

    void classBegin() override;
    void componentComplete() override {}

signals:
    void wordDatabaseChanged();

private:
    bool _wordDatabase = false;
    QPointer<DbOther> _words;
};

class EnglishLayout : public EmbedLayout {
    Q_OBJECT
    QML_ELEMENT

public:
    using EmbedLayout::EmbedLayout;
    std::unique_ptr<BaseEmbedTextInputControlState> create(EmbedTextInput& keyboard) override;
};

} // namespace ime
