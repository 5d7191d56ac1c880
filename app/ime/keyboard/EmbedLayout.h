#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace ime {

class BaseEmbedTextInputControlState;
class DbOther;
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

// The Mongolian layout. With `wordDatabase` set it offers the words of the word database found
// in the service registry as well (a DBMenkLayoutConverter); without it, the rule candidates alone.
class MenkLayout : public EmbedLayout {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool wordDatabase READ wordDatabase WRITE setWordDatabase NOTIFY wordDatabaseChanged)

public:
    using EmbedLayout::EmbedLayout;
    std::unique_ptr<BaseEmbedTextInputControlState> create(EmbedTextInput& keyboard) override;

    bool wordDatabase() const { return _wordDatabase; }
    void setWordDatabase(bool on);

signals:
    void wordDatabaseChanged();

private:
    bool _wordDatabase = false;
};

class EnglishLayout : public EmbedLayout {
    Q_OBJECT
    QML_ELEMENT

public:
    using EmbedLayout::EmbedLayout;
    std::unique_ptr<BaseEmbedTextInputControlState> create(EmbedTextInput& keyboard) override;
};

} // namespace ime
