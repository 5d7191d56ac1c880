#include "MongolTextInput.h"

#include <QQuickWindow>

namespace mongol {

namespace {

// Held by the window itself, so that a window without a provider pays nothing and one window's
// provider never serves another's fields.
class ProviderSlot : public QObject {
public:
    using QObject::QObject;
    TextInputProvider* provider = nullptr;
};

constexpr char slotName[] = "mongolTextInputProvider";

ProviderSlot* slotOf(const QQuickWindow* window, bool create) {
    if (!window)
        return nullptr;
    auto* slot = window->findChild<ProviderSlot*>(QLatin1String(slotName), Qt::FindDirectChildrenOnly);
    if (!slot && create) {
        slot = new ProviderSlot(const_cast<QQuickWindow*>(window));
        slot->setObjectName(QLatin1String(slotName));
    }
    return slot;
}

} // namespace

void setTextInputProvider(QQuickWindow* window, TextInputProvider* provider) {
    if (ProviderSlot* slot = slotOf(window, provider != nullptr))
        slot->provider = provider;
}

TextInputProvider* textInputProvider(const QQuickWindow* window) {
    const ProviderSlot* slot = slotOf(window, false);
    return slot ? slot->provider : nullptr;
}

} // namespace mongol
