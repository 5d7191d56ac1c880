#include "api/HandleError.h"

#include "api/ApiErrors.h"
#include "api/ApiLog.h"
#include "base/Strings.h"
#include "base/UiDoors.h"

namespace {

QCoro::Task<> showMessage(const QString& message) {
    MongolDialogOptions options;
    options.title = Strings::tr(QStringLiteral("failed"));
    // One outlined button that acknowledges and closes.
    options.textCancel = Strings::tr(QStringLiteral("know"));
    options.onCancel = [] { GetUtil::back(); };
    options.barrierDismissible = true;
    co_await GetUtil::defaultMongolDialog(message, std::move(options));
}

void systemError(std::exception_ptr failure, const QString& trace) {
    qCWarning(lcApi).noquote() << describeFailure(failure, trace);
    ToastUtil::show(Strings::tr(QStringLiteral("system_error")));
}

} // namespace

QString describeFailure(std::exception_ptr failure, const QString& trace) {
    QString text;
    try {
        if (failure)
            std::rethrow_exception(failure);
        text = QStringLiteral("unknown failure");
    } catch (const Http200Error& error) {
        text = QStringLiteral("Http200Error: ") + error.toString();
    } catch (const HttpNot200Error& error) {
        text = QStringLiteral("HttpNot200Error: ") + error.toString();
    } catch (const JsonDecodeError& error) {
        text = QStringLiteral("JsonDecodeError: ") + error.message();
    } catch (const std::exception& error) {
        text = QStringLiteral("%1: %2").arg(QString::fromLatin1(typeid(error).name()),
                                            QString::fromUtf8(error.what()));
    } catch (...) {
        text = QStringLiteral("non-standard exception");
    }
    if (!trace.isEmpty())
        text += QStringLiteral("\n") + trace;
    return text;
}

QCoro::Task<> handleError(std::exception_ptr failure, QString trace) {
    std::optional<Http200Error> serviceError;
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const Http200Error& error) {
        serviceError = error;
    } catch (...) {
    }

    if (!serviceError) {
        systemError(failure, trace);
        co_return;
    }
    const int code = serviceError->code();
    if (code == 12) {
        qCInfo(lcApi).noquote() << "service error 12, not shown:" << serviceError->message();
        co_return;
    }
    if (code <= 0) {
        systemError(failure, trace);
        co_return;
    }
    co_await showMessage(serviceError->message());
    if (code == 11)
        co_await UiDoors::current().login();
}
