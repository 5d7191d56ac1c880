#pragma once

#include "api/bo/HomeModule.h"
#include "screens/HomeModuleModel.h"
#include "shell/BaseController.h"

#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <functional>
#include <memory>

#include <QQuickItem>

// The home page: the service's sections, loaded once the user has agreed to the privacy
// policy. Nothing is requested before that.
class HomeController : public BaseController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the home route's binding")
    Q_PROPERTY(HomeModuleModel* modules READ modules CONSTANT)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)
    Q_PROPERTY(bool consented READ consented NOTIFY consentedChanged)

public:
    using Modules = std::shared_ptr<const QList<HomeModule>>;

    explicit HomeController(QObject* parent = nullptr);

    // The page state's value: the sections, or nothing.
    const Modules& value() const { return _value; }
    void setPageState(Modules value, Status status);
    HomeModuleModel* modules() { return &_model; }

    bool started() const { return _started; }
    bool consented() const { return _consented; }

    // Runs _initPage once the next frame of `page`'s window has been drawn.
    Q_INVOKABLE void onReady(QQuickItem* page);
    // Loads (and checks for a new version) only once start-up has passed the privacy check.
    void onReload() override;
    // The sections from the service; the error view's refresh button runs it directly.
    QCoro::Task<> load();
    Q_INVOKABLE void onRefresh();

    // Section `module`'s "more" link, and item `item` of it.
    Q_INVOKABLE void openMore(int module);
    Q_INVOKABLE void openItem(int module, int item);

    QCoro::Task<> _initPage();
    QCoro::Task<bool> _checkPrivacy();
    // The check for a new version (the registered UpdateCheck), run after every load that
    // onReload starts.
    void _checkUpdate();

signals:
    void startedChanged();
    void consentedChanged();

private:
    void _setStarted(bool started);
    void _setConsented(bool consented);

    void _reportDrawn();

    Modules _value;
    HomeModuleModel _model;
    QPointer<QQuickItem> _page;
    bool _started = false;
    bool _consented = false;
    bool _readyRequested = false;
};
