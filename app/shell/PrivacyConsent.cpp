#include "shell/PrivacyConsent.h"

#include "account/SharedUtil.h"
#include "base/HostConfig.h"
#include "base/UrlUtil.h"
#include "kit/Navigator.h"

namespace {

const QString latinName = QStringLiteral("Tavelo");
const QString chineseName = QString::fromUtf8("Tavelo音乐");
const QString agreedValue = QStringLiteral("yes");

} // namespace

PrivacyConsent::PrivacyConsent(QObject* parent)
    : QObject(parent) {}

QString PrivacyConsent::title() {
    return QString::fromUtf8("隐私政策");
}

QString PrivacyConsent::welcome() {
    return QString::fromUtf8("欢迎使用 ") + latinName + QLatin1Char(' ') + chineseName +
           QString::fromUtf8("！") + QStringLiteral("\n\n") +
           QString::fromUtf8("在您开始使用本应用前，请阅读并同意我们的隐私政策。"
                             "我们重视您的个人信息安全，您的数据将受到严格保护。") +
           QLatin1Char('\n');
}

QString PrivacyConsent::policyTitle() {
    return QString::fromUtf8("《") + latinName + QLatin1Char(' ') + chineseName +
           QString::fromUtf8(" 隐私政策》");
}

QString PrivacyConsent::bodyMarkup() {
    QString welcomeMarkup = welcome().toHtmlEscaped();
    welcomeMarkup.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return welcomeMarkup + QStringLiteral("<a href=\"policy\">") + policyTitle().toHtmlEscaped() +
           QStringLiteral("</a>");
}

QString PrivacyConsent::notice() {
    return QString::fromUtf8("点击\"同意\"即表示您已阅读并同意上述隐私政策，方可继续使用。");
}

QString PrivacyConsent::disagreeText() {
    return QString::fromUtf8("不同意");
}

QString PrivacyConsent::agreeText() {
    return QString::fromUtf8("同意");
}

QUrl PrivacyConsent::policyUrl() {
    return HostConfig::webUrl(QStringLiteral("/privacy_v2.html"));
}

QUrl PrivacyConsent::dialogComponent() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Tavelo/Shell/PrivacyDialog.qml"));
}

bool PrivacyConsent::agreed() {
    return SharedUtil::getString(SharedKey::privacyAgreed, QString()) == agreedValue;
}

QCoro::Task<bool> PrivacyConsent::check() {
    if (agreed())
        co_return true;
    co_await kit::ServiceRegistry::current().get<kit::Navigator>().dialog(dialogComponent(), {}, false);
    co_return agreed();
}

void PrivacyConsent::openPolicy() {
    UrlUtil::openWeb(policyUrl());
}

void PrivacyConsent::_disagree() {
    UrlUtil::openWeb(policyUrl());
}

void PrivacyConsent::_agree() {
    SharedUtil::put(SharedKey::privacyAgreed, agreedValue);
    kit::ServiceRegistry::current().get<kit::Navigator>().closeDialog();
}
