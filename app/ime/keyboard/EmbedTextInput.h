#pragma once

#include "mongol/MongolTextInput.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace ime {

class BaseEmbedTextInputControlState;
class HardwareKeyboardState;

// What the keyboard offers to its layouts: attaching the layout shown, sending edits to the
// focused field, the field's action, switching layouts, and what a layout needs to know of the
// window and the physical keyboard.
class EmbedTextInput {
public:
    virtual ~EmbedTextInput() = default;
    virtual void setTextInputControl(BaseEmbedTextInputControlState* state) = 0;
    virtual void unsetTextInputControl(BaseEmbedTextInputControlState* state) = 0;
    virtual void updateEditingValue(const mongol::EditingValue& value) = 0;
    // True when the attached field performed its own action for Enter.
    virtual bool performTextInputAction() = 0;
    virtual void switchLayout() = 0;

    virtual const HardwareKeyboardState& hardwareKeyboard() const = 0;
    // The window's logical size, and the window's y of the top of the on-screen keys (nothing
    // while they have not been laid out).
    virtual QSizeF windowSize() const = 0;
    virtual std::optional<double> keysTop() const = 0;
};

} // namespace ime
