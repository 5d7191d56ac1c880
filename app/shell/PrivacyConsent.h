#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <qcorotask.h>

// The consent to the privacy policy, asked once per installation before anything is loaded
// from the service. The dialog's texts are fixed Chinese texts, not translations. Made and
// registered by the root; the dialog reaches it through ShellQmlSingletons.h.
class PrivacyConsent : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString welcome READ welcome CONSTANT)
    Q_PROPERTY(QString policyTitle READ policyTitle CONSTANT)
    Q_PROPERTY(QString bodyMarkup READ bodyMarkup CONSTANT)
    Q_PROPERTY(QString notice READ notice CONSTANT)
    Q_PROPERTY(QString disagreeText READ disagreeText CONSTANT)
    Q_PROPERTY(QString agreeText READ agreeText CONSTANT)

public:
    explicit PrivacyConsent(QObject* parent = nullptr);

    static QString title();
    // The welcome paragraph, ending with its line break.
    static QString welcome();
    // The policy's title between book-title marks: the link text.
    static QString policyTitle();
    // Welcome paragraph and link as one styled text; the link's address is only a marker,
    // a click runs openPolicy().
    static QString bodyMarkup();
    static QString notice();
    static QString disagreeText();
    static QString agreeText();

    static QUrl policyUrl();
    static QUrl dialogComponent();

    // True when the consent is stored.
    static bool agreed();
    // Completes with true once the user has agreed: at once when the consent is stored,
    // otherwise after the dialog, which only the user's agreement closes.
    static QCoro::Task<bool> check();

    // The policy link: the policy page in the browser; the dialog stays.
    Q_INVOKABLE void openPolicy();
    // The dialog's two buttons.
    Q_INVOKABLE void disagree() { _disagree(); }
    Q_INVOKABLE void agree() { _agree(); }

private:
    // "不同意": the application is not used without consent, so the dialog stays and the
    // policy is shown again.
    void _disagree();
    // "同意": stores the consent and closes the dialog.
    void _agree();
};
