#include "kit/Navigator.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrlQuery>

#include <algorithm>

#include <qcorosignal.h>

Q_DECLARE_LOGGING_CATEGORY(lcKit)

namespace kit {

// Signals the end of one dialog to whoever waits for it.
class DialogWaiter : public QObject {
    Q_OBJECT
public:
    bool finished = false;
    QVariant result;
signals:
    void done();
};

namespace {

QQuickItem* createItem(QQmlEngine* engine, const QUrl& url, QQuickItem* parent,
                       const QVariantMap& properties) {
    QQmlComponent component(engine, url, QQmlComponent::PreferSynchronous);
    if (component.isError()) {
        qCWarning(lcKit) << "cannot load" << url << component.errorString();
        return nullptr;
    }
    QObject* object = component.beginCreate(engine->rootContext());
    if (!object) {
        qCWarning(lcKit) << "cannot create" << url << component.errorString();
        return nullptr;
    }
    // Hand over only what the component declares, so pages can take just what they need.
    QVariantMap known;
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        if (object->metaObject()->indexOfProperty(it.key().toUtf8().constData()) >= 0)
            known.insert(it.key(), it.value());
    }
    component.setInitialProperties(object, known);
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item) {
        item->setParentItem(parent);
        item->setParent(parent);
    }
    component.completeCreate();
    if (!item) {
        qCWarning(lcKit) << url << "is not an item";
        delete object;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    return item;
}

void fill(QQuickItem* item, QQuickItem* parent) {
    item->setPosition({0, 0});
    item->setSize(parent->size());
    QObject::connect(parent, &QQuickItem::widthChanged, item,
                     [item, parent] { item->setWidth(parent->width()); });
    QObject::connect(parent, &QQuickItem::heightChanged, item,
                     [item, parent] { item->setHeight(parent->height()); });
}

} // namespace

struct Navigator::Dialog {
    QUrl component;
    bool barrierDismissible = true;
    DialogLook look;
    QPointer<QQuickItem> barrier;
    std::shared_ptr<DialogWaiter> waiter = std::make_shared<DialogWaiter>();
};

bool DialogHandle::isOpen() const {
    return _waiter && !_waiter->finished;
}

QCoro::Task<QVariant> DialogHandle::result() const {
    // Held here: the handle may go before the dialog closes.
    const std::shared_ptr<DialogWaiter> waiter = _waiter;
    if (!waiter)
        co_return QVariant();
    if (!waiter->finished)
        co_await qCoro(waiter.get(), &DialogWaiter::done);
    co_return waiter->result;
}

Navigator::Navigator(ServiceRegistry& registry, QObject* parent)
    : QObject(parent)
    , _registry(registry) {}

Navigator* Navigator::create(QQmlEngine*, QJSEngine*) {
    Navigator* navigator = ServiceRegistry::current().find<Navigator>();
    if (!navigator) {
        qCCritical(lcKit) << "no navigator is registered for the views";
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(navigator, QQmlEngine::CppOwnership);
    return navigator;
}

void Navigator::setPages(std::vector<RoutePage> pages) {
    _pages = std::move(pages);
}

const RoutePage* Navigator::pageFor(const QString& path) const {
    for (const RoutePage& page : _pages) {
        if (page.path == path)
            return &page;
    }
    return nullptr;
}

QString Navigator::routeName(const QString& path, const RouteParameters& parameters) {
    if (parameters.isEmpty())
        return path;
    QUrlQuery query;
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        query.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(it.key())),
                           QString::fromUtf8(QUrl::toPercentEncoding(it.value())));
    return path + QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
}

std::pair<QString, RouteParameters> Navigator::parseName(const QString& name) {
    const qsizetype mark = name.indexOf(QLatin1Char('?'));
    if (mark < 0)
        return {name, {}};
    RouteParameters parameters;
    const QUrlQuery query(name.mid(mark + 1));
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
        parameters.insert(key, value);
    return {name.left(mark), parameters};
}

bool Navigator::push(const QString& name) {
    auto [path, parameters] = parseName(name);
    return push(path, parameters);
}

bool Navigator::push(const QString& path, const RouteParameters& parameters) {
    const RoutePage* page = pageFor(path);
    if (!page) {
        qCWarning(lcKit) << "no route" << path;
        emit routeFailed(path, QStringLiteral("unknown route"));
        return false;
    }
    const QString name = routeName(path, parameters);
    // A route that is already open is brought forward instead of opened twice: its binding
    // would register a second controller under the same type and tag, and the registry would
    // close the live one under the page that still shows it.
    for (auto it = _stack.begin(); it != _stack.end(); ++it) {
        if (it->name != name)
            continue;
        if (std::next(it) == _stack.end())
            return true;
        Route existing = std::move(*it);
        _stack.erase(it);
        _stack.push_back(std::move(existing));
        _showTopOnly();
        emit currentChanged();
        return true;
    }
    Route route;
    route.name = name;
    route.path = path;
    route.parameters = parameters;
    route.page = page;

    route.scope = _registry.openScope();
    if (page->binding)
        page->binding(parameters);
    _registry.endScopeRecording();

    _stack.push_back(std::move(route));
    _instantiate(_stack.back());
    _showTopOnly();
    emit currentChanged();
    return true;
}

bool Navigator::returnTo(const QString& path, const RouteParameters& parameters) {
    const QString name = routeName(path, parameters);
    const auto open = std::find_if(_stack.begin(), _stack.end(),
                                   [&name](const Route& route) { return route.name == name; });
    if (open == _stack.end())
        return push(path, parameters);
    const std::size_t keep = std::size_t(std::distance(_stack.begin(), open)) + 1;
    if (keep == _stack.size())
        return true;
    while (_stack.size() > keep)
        _popTop();
    _showTopOnly();
    emit currentChanged();
    return true;
}

bool Navigator::offAll(const QString& name) {
    while (!_dialogs.empty())
        _finishDialog(_dialogs.size() - 1, {});
    while (!_stack.empty())
        _popTop();
    const bool opened = push(name);
    if (!opened)
        emit currentChanged();
    return opened;
}

bool Navigator::close(const QString& name) {
    for (std::size_t i = 1; i < _stack.size(); ++i) {
        if (_stack[i].name != name)
            continue;
        Route route = std::move(_stack[i]);
        _stack.erase(_stack.begin() + qsizetype(i));
        if (route.item)
            delete route.item.data();
        _registry.closeScope(route.scope);
        _showTopOnly();
        emit currentChanged();
        return true;
    }
    return false;
}

bool Navigator::back(const QVariant& result) {
    if (!_dialogs.empty()) {
        _finishDialog(_dialogs.size() - 1, result);
        return true;
    }
    if (_stack.size() <= 1)
        return false;
    _popTop();
    _showTopOnly();
    emit currentChanged();
    return true;
}

bool Navigator::backPage() {
    if (!_dialogs.empty())
        return false;
    return back();
}

void Navigator::_popTop() {
    Route route = std::move(_stack.back());
    _stack.pop_back();
    if (route.item)
        delete route.item.data();
    _registry.closeScope(route.scope);
}

void Navigator::_instantiate(Route& route) {
    if (!_pageHost || route.item || !route.page || route.page->component.isEmpty())
        return;
    QQmlEngine* engine = qmlEngine(_pageHost);
    if (!engine)
        return;
    QVariantMap properties{{QStringLiteral("routePath"), route.path},
                           {QStringLiteral("routeName"), route.name}};
    QVariantMap parameters;
    for (auto it = route.parameters.begin(); it != route.parameters.end(); ++it)
        parameters.insert(it.key(), it.value());
    properties.insert(QStringLiteral("routeParameters"), parameters);
    if (route.page->controller) {
        if (QObject* controller = route.page->controller(route.parameters))
            properties.insert(QStringLiteral("controller"), QVariant::fromValue(controller));
    }
    route.item = createItem(engine, route.page->component, _pageHost, properties);
    if (route.item)
        fill(route.item, _pageHost);
}

void Navigator::_showTopOnly() {
    for (std::size_t i = 0; i < _stack.size(); ++i) {
        if (_stack[i].item)
            _stack[i].item->setVisible(i + 1 == _stack.size());
    }
}

QCoro::Task<QVariant> Navigator::dialog(const QUrl& component, const QVariantMap& properties,
                                        bool barrierDismissible, DialogLook look) {
    const DialogHandle handle = openDialog(component, properties, barrierDismissible, std::move(look));
    co_return co_await handle.result();
}

DialogHandle Navigator::openDialog(const QUrl& component, const QVariantMap& properties,
                                   bool barrierDismissible, DialogLook look) {
    auto entry = std::make_shared<Dialog>();
    entry->component = component;
    entry->barrierDismissible = barrierDismissible;
    entry->look = look;
    if (_overlayHost) {
        if (QQmlEngine* engine = qmlEngine(_overlayHost)) {
            entry->barrier = createItem(
                engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavelo/Kit/ModalBarrier.qml")), _overlayHost,
                {{QStringLiteral("shade"), look.barrierOpacity},
                 {QStringLiteral("fadeInMs"), look.fadeInMs}});
            if (entry->barrier) {
                fill(entry->barrier, _overlayHost);
                if (QQuickItem* content = createItem(engine, component, entry->barrier, properties)) {
                    QQuickItem* barrier = entry->barrier;
                    auto centre = [content, barrier] {
                        content->setX(std::round((barrier->width() - content->width()) / 2));
                        content->setY(std::round((barrier->height() - content->height()) / 2));
                    };
                    connect(barrier, &QQuickItem::widthChanged, content, centre);
                    connect(barrier, &QQuickItem::heightChanged, content, centre);
                    connect(content, &QQuickItem::widthChanged, content, centre);
                    connect(content, &QQuickItem::heightChanged, content, centre);
                    centre();
                }
            }
        }
    }
    _dialogs.push_back(entry);
    emit dialogsChanged();
    return DialogHandle(entry->waiter);
}

void Navigator::closeDialog(const QVariant& result) {
    if (!_dialogs.empty())
        _finishDialog(_dialogs.size() - 1, result);
}

bool Navigator::closeDialog(const DialogHandle& handle, const QVariant& result) {
    for (std::size_t i = _dialogs.size(); i-- > 0;) {
        if (_dialogs[i]->waiter == handle._waiter) {
            _finishDialog(i, result);
            return true;
        }
    }
    return false;
}

bool Navigator::escape() {
    if (_dialogs.empty())
        return false;
    const std::shared_ptr<Dialog> top = _dialogs.back();
    if (top->look.onEscape) {
        // It may close itself at once, or open something above itself: both are its own doing.
        top->look.onEscape();
        return true;
    }
    if (!top->look.escapeCloses.value_or(top->barrierDismissible))
        return false;
    _finishDialog(_dialogs.size() - 1, {});
    return true;
}

bool Navigator::backInput() {
    if (_dialogs.empty())
        return back();
    return _dialogs.back()->look.closesOnBack && escape();
}

void Navigator::barrierTapped() {
    if (!_dialogs.empty() && _dialogs.back()->barrierDismissible)
        _finishDialog(_dialogs.size() - 1, {});
}

void Navigator::_finishDialog(std::size_t index, const QVariant& result) {
    std::shared_ptr<Dialog> entry = _dialogs[index];
    _dialogs.erase(_dialogs.begin() + qsizetype(index));
    if (entry->barrier)
        entry->barrier->deleteLater();
    entry->waiter->finished = true;
    entry->waiter->result = result;
    emit dialogsChanged();
    emit entry->waiter->done();
}

void Navigator::attach(QQuickItem* pageHost, QQuickItem* overlayHost) {
    _pageHost = pageHost;
    _overlayHost = overlayHost;
    for (Route& route : _stack)
        _instantiate(route);
    _showTopOnly();
}

QString Navigator::currentPath() const {
    return _stack.empty() ? QString() : _stack.back().path;
}

QString Navigator::currentName() const {
    return _stack.empty() ? QString() : _stack.back().name;
}

bool Navigator::currentFramed() const {
    return _stack.empty() || !_stack.back().page || _stack.back().page->framed;
}

QStringList Navigator::names() const {
    QStringList result;
    for (const Route& route : _stack)
        result << route.name;
    return result;
}

void Navigator::reset() {
    while (!_dialogs.empty())
        _finishDialog(_dialogs.size() - 1, {});
    while (!_stack.empty())
        _popTop();
    _pages.clear();
    emit currentChanged();
}

} // namespace kit

#include "Navigator.moc"
