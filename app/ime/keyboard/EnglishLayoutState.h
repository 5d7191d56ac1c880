#pragma once

#include "ime/keyboard/BaseEmbedTextInputControlState.h"

namespace ime {

// The English layout: the keys type their characters unchanged, and the physical keyboard is
// left to the field's own typing (only Enter is the layout's).
class EnglishLayoutState : public BaseEmbedTextInputControlState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the keyboard from its layouts")

public:
    explicit EnglishLayoutState(EmbedTextInput& keyboard, QObject* parent = nullptr)
        : BaseEmbedTextInputControlState(keyboard, QStringLiteral("English"), parent) {}

protected:
    void typeText(const QString& text) override { BaseEmbedTextInputControlState::insert(text); }
};

} // namespace ime
