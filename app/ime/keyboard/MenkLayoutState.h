#pragma once

#include "ime/keyboard/CommonMongolLayoutState.h"

namespace ime {

// The Mongolian layout: Latin transcription on the keys, Menk words into the field.
class MenkLayoutState : public CommonMongolLayoutState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the keyboard from its layouts")

public:
    MenkLayoutState(EmbedTextInput& keyboard, std::unique_ptr<MenkLayoutConverter> converter,
                    QObject* parent = nullptr);

    // Physical keys typing these characters insert the Menk signs instead.
    static const QHash<QString, QString>& _punctuationMap();

protected:
    const QHash<QString, QString>& punctuationMap() const override { return _punctuationMap(); }
};

} // namespace ime
