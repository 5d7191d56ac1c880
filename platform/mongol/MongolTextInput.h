#pragma once

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <QtQml/qqmlregistration.h>

#include <algorithm>

class MongolTextField;
class QObject;
class QQuickWindow;

namespace mongol {
Q_NAMESPACE
QML_NAMED_ELEMENT(TextInputAction)

// What an input method knows of a field: its text, the selection (base where it was started,
// extent where the caret is) and the range still being composed. Offsets are UTF-16 code
// units; -1 means none (a field that has not announced itself yet has no valid selection).
struct EditingValue {
    QString text;
    int selectionBase = -1;
    int selectionExtent = -1;
    int composingStart = -1;
    int composingEnd = -1;

    int selectionStart() const { return std::min(selectionBase, selectionExtent); }
    int selectionEnd() const { return std::max(selectionBase, selectionExtent); }
    bool hasValidSelection() const { return selectionStart() >= 0 && selectionEnd() <= text.size(); }
    bool operator==(const EditingValue&) const = default;
};

// The action a field asks for when Enter is pressed on an input method; the Enter key draws it.
enum class InputAction {
    Unspecified,
    None,
    Done,
    Go,
    Search,
    Send,
    Next,
    Previous,
    Continue,
    Join,
    Route,
    EmergencyCall,
    Newline
};
Q_ENUM_NS(InputAction)

struct InputConfiguration {
    InputAction inputAction = InputAction::Done;
    bool operator==(const InputConfiguration&) const = default;
};

// The replaceable input method of the toolkit's text fields. While one is installed on a
// window, every field of that window that takes focus talks to it instead of the system's
// input method: it attaches with its configuration, announces its value, caret and geometry,
// and receives new values through MongolTextField::updateEditingValue().
class TextInputProvider {
public:
    virtual ~TextInputProvider() = default;
    virtual void attach(MongolTextField* client, const InputConfiguration& configuration) = 0;
    virtual void detach(MongolTextField* client) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void setEditingState(const EditingValue& value) = 0;
    // The caret's box in the field's own coordinates.
    virtual void setCaretRect(const QRectF& rect) = 0;
    // The field's size and its mapping from local to window coordinates.
    virtual void setEditableSizeAndTransform(const QSizeF& size, const QTransform& transform) = 0;
};

// Installs `provider` for the fields of `window` (nullptr gives the role back to the system
// input method). The window does not own it; the provider removes itself before it goes.
void setTextInputProvider(QQuickWindow* window, TextInputProvider* provider);
TextInputProvider* textInputProvider(const QQuickWindow* window);

} // namespace mongol
