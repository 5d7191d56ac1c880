#pragma once

#include "ime/keyboard/BaseEmbedTextInputControlState.h"
#include "ime/keyboard/MongolCandidate.h"

#include <QHash>

#include <memory>

namespace ime {

class MenkLayoutConverter;

// The Mongolian layouts: every typed character goes through the candidate bar, and the
// physical keyboard's printable keys are consumed and typed the same way.
class CommonMongolLayoutState : public BaseEmbedTextInputControlState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the keyboard from its layouts")
    Q_PROPERTY(ime::MongolCandidate* candidate READ candidate CONSTANT)

public:
    CommonMongolLayoutState(EmbedTextInput& keyboard, QString layoutName,
                            std::unique_ptr<MenkLayoutConverter> converter, QObject* parent = nullptr);

    void start() override;
    void dispose() override;
    void setEditingState(const mongol::EditingValue& value) override;
    void insert(const QString& text) override;
    bool backspace() override;
    void showSoftLayout() override;
    void hideSoftLayout() override;
    void setCaretRectAndTransform(const QRectF& rect, const QTransform& transform) override;
    void detach() override;
    void performEnter() override;
    bool onKeyEvent(const KeyEventInfo& event) override;
    bool absorbsGaps() const override { return true; }

    MongolCandidate* candidate() { return &_candidate; }
    bool hardKeyPending() const { return _hardKeyPending; }

protected:
    void typeText(const QString& text) override { insert(text); }
    bool isMenk() const override { return true; }
    // Physical keys whose character the layout types as Menk punctuation.
    virtual const QHash<QString, QString>& punctuationMap() const = 0;

private:
    MongolCandidate _candidate;
    bool _hardKeyPending = false;
};

} // namespace ime
