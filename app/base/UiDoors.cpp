#include "base/UiDoors.h"

#include "kit/ServiceRegistry.h"

#include <QLoggingCategory>

#include "base/BaseLog.h"

namespace {

// Used until a window is up (and by core code run without one): it tells the log what the
// user would have seen, and every dialog closes at once with nothing.
class LoggingDoors final : public UiDoors {
public:
    QCoro::Task<QVariant> dialog(QString content, MongolDialogOptions options) override {
        qCInfo(lcBase).noquote() << "dialog:" << options.title.value_or(QString()) << content;
        co_return QVariant();
    }
    void closeDialog(QVariant) override {}
    void toast(QString message) override { qCInfo(lcBase).noquote() << "toast:" << message; }
    QCoro::Task<> login() override {
        qCInfo(lcBase) << "sign-in requested without a window";
        co_return;
    }
};

} // namespace

UiDoors& UiDoors::current() {
    // Holds nothing: every use is alike, whichever run or test asks.
    static LoggingDoors fallback;
    UiDoors* registered = kit::ServiceRegistry::current().find<UiDoors>();
    return registered ? *registered : fallback;
}

QCoro::Task<QVariant> GetUtil::defaultMongolDialog(QString content, MongolDialogOptions options) {
    co_return co_await UiDoors::current().dialog(std::move(content), std::move(options));
}

void GetUtil::back(QVariant result) {
    UiDoors::current().closeDialog(std::move(result));
}

void ToastUtil::show(const QString& message) {
    UiDoors::current().toast(message);
}
