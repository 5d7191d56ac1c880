#pragma once

#include "api/bo/HomeModule.h"
#include "screens/HomeModuleModel.h"
#include "shell/BaseController.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <memory>

class HomeProvider;
class JumpNavigation;
class PrivacyConsent;
class UpdateCheck;
class UserUtil;

// The home page: the service's sections, loaded once the user has agreed to the privacy
// policy. Nothing is requested before that.
//
// When the consent is already stored as the controller is made (every start but the first),
// the sections are asked for at once, while the window draws its first frames; the page still
// goes through its steps in order (drawn in the loading state, the consent checked, then
// loaded), and its first load takes that reply, or shows that failure, instead of asking again.
class HomeController : public BaseController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the home route's binding")
    Q_PROPERTY(HomeModuleModel* modules READ modules CONSTANT)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)
    Q_PROPERTY(bool consented READ consented NOTIFY consentedChanged)
    // The view reports its drawn frames while this is set: the first one starts the page, the
    // first one with the sections in it goes to the log.
    Q_PROPERTY(bool awaitingFrame READ awaitingFrame NOTIFY awaitingFrameChanged)

public:
    using Modules = std::shared_ptr<const QList<HomeModule>>;

    // `updateCheck` may be null: then no check runs.
    HomeController(HomeProvider& home, const UserUtil& session, JumpNavigation& jumps,
                   PrivacyConsent& privacy, UpdateCheck* updateCheck, QObject* parent = nullptr);
    ~HomeController() override;

    // Whether a request made ahead of the first load is waiting to be taken by it.
    bool hasEarlyRequest() const { return _early != nullptr; }

    // The page state's value: the sections, or nothing.
    const Modules& value() const { return _value; }
    void setPageState(Modules value, Status status);
    HomeModuleModel* modules() { return &_model; }

    bool started() const { return _started; }
    bool consented() const { return _consented; }
    bool awaitingFrame() const { return !_started || _drawnPending; }

    // The view drew a frame. The first one starts the page: the privacy dialog comes up over a
    // page that has been drawn.
    Q_INVOKABLE void onFrameDrawn();
    // Loads (and checks for a new version) only once start-up has passed the privacy check.
    void onReload() override;
    // The sections from the service; the error view's refresh button runs it directly.
    QCoro::Task<> load();
    Q_INVOKABLE void onRefresh();

    // Section `module`'s "more" link, and item `item` of it.
    Q_INVOKABLE void openMore(int module);
    Q_INVOKABLE void openItem(int module, int item);

signals:
    void startedChanged();
    void consentedChanged();
    void awaitingFrameChanged();
    // A frame with the loaded sections in it has been drawn (after every load that shows some).
    void sectionsDrawn();

private:
    using Reply = QCoro::Task<std::optional<QList<HomeModule>>>;
    struct EarlyRequest;

    // The request made ahead, if there is one and it was made for the user signed in now.
    std::unique_ptr<EarlyRequest> _takeEarly();
    QCoro::Task<> _initPage();
    QCoro::Task<bool> _checkPrivacy();
    // The check for a new version, run after every load that onReload starts.
    void _checkUpdate();
    void _setStarted(bool started);
    void _setConsented(bool consented);
    void _setDrawnPending(bool pending);

    HomeProvider& _home;
    const UserUtil& _session;
    JumpNavigation& _jumps;
    PrivacyConsent& _privacy;
    UpdateCheck* _updateCheck;
    Modules _value;
    HomeModuleModel _model;
    bool _started = false;
    bool _consented = false;
    // Content was set; the next drawn frame shows it.
    bool _drawnPending = false;
    int _drawnSections = 0;
    std::unique_ptr<EarlyRequest> _early;
};
