#include "kit/ServiceRegistry.h"

#include <QLoggingCategory>

#include <algorithm>
#include <atomic>

Q_LOGGING_CATEGORY(lcKit, "tavelo.kit")

namespace kit {

namespace {

// Which registry is current; only Installed changes it, for a scope the root or a test owns.
std::atomic<ServiceRegistry*> installed = nullptr;

} // namespace

ServiceRegistry::Installed::Installed(ServiceRegistry& registry)
    : _registry(registry)
    , _previous(installed) {
    installed = &registry;
}

ServiceRegistry::Installed::~Installed() {
    _registry.reset();
    installed = _previous;
}

ServiceRegistry::~ServiceRegistry() {
    reset();
}

ServiceRegistry& ServiceRegistry::current() {
    ServiceRegistry* registry = installed.load();
    if (!registry)
        qFatal("kit::ServiceRegistry::current(): no registry is installed; the composition root "
               "(or the test's main) must install one with kit::ServiceRegistry::Installed");
    return *registry;
}

ServiceRegistry* ServiceRegistry::currentOrNull() {
    return installed.load();
}

void ServiceRegistry::_missing(const char* type, const QString& tag) {
    qFatal("kit::ServiceRegistry: nothing is registered as %s (tag \"%s\")", type, qPrintable(tag));
}

void ServiceRegistry::_insert(Key key, Entry entry) {
    // Putting a second instance under the same type and tag replaces the first, which is closed.
    auto existing = _entries.find(key);
    if (existing != _entries.end()) {
        qCWarning(lcKit) << "replacing registered" << key.type.name() << key.tag;
        Entry old = std::move(existing->second);
        _entries.erase(existing);
        _dispose(old);
    }
    entry.sequence = _nextSequence++;
    if (!entry.permanent && _recording != noScope) {
        entry.scope = _recording;
        _scopes[_recording].push_back(key);
    }
    _entries.emplace(std::move(key), std::move(entry));
}

void* ServiceRegistry::_find(const Key& key) {
    auto it = _entries.find(key);
    if (it == _entries.end())
        return nullptr;
    Entry& entry = it->second;
    if (!entry.object && entry.factory) {
        auto factory = std::move(entry.factory);
        entry.factory = nullptr;
        Closable* closable = nullptr;
        std::shared_ptr<void> made = factory(&closable);
        // The factory may have registered other things; look the entry up again.
        it = _entries.find(key);
        if (it == _entries.end())
            return nullptr;
        it->second.object = std::move(made);
        it->second.closable = closable;
    }
    return it->second.object.get();
}

bool ServiceRegistry::_remove(const Key& key, bool force) {
    auto it = _entries.find(key);
    if (it == _entries.end() || (it->second.permanent && !force))
        return false;
    Entry entry = std::move(it->second);
    _entries.erase(it);
    if (entry.scope != noScope) {
        auto& keys = _scopes[entry.scope];
        std::erase_if(keys, [&](const Key& k) { return !(k < key) && !(key < k); });
    }
    _dispose(entry);
    return true;
}

void ServiceRegistry::_dispose(Entry& entry) {
    if (entry.closable && entry.object)
        entry.closable->onClose();
    entry.object.reset();
}

ServiceRegistry::ScopeId ServiceRegistry::openScope() {
    _recording = _nextScope++;
    _scopes[_recording];
    return _recording;
}

void ServiceRegistry::endScopeRecording() {
    _recording = noScope;
}

void ServiceRegistry::closeScope(ScopeId scope) {
    auto it = _scopes.find(scope);
    if (it == _scopes.end())
        return;
    std::vector<Key> keys = std::move(it->second);
    _scopes.erase(it);
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
        auto entry = _entries.find(*k);
        if (entry == _entries.end() || entry->second.scope != scope)
            continue;
        Entry owned = std::move(entry->second);
        _entries.erase(entry);
        _dispose(owned);
    }
}

int ServiceRegistry::scopeSize(ScopeId scope) const {
    auto it = _scopes.find(scope);
    return it == _scopes.end() ? 0 : int(it->second.size());
}

void ServiceRegistry::closeSince(quint64 mark) {
    // Newest first, so a service goes before the ones it was built on.
    std::vector<std::pair<quint64, Key>> keys;
    for (auto& [key, entry] : _entries) {
        if (entry.sequence >= mark)
            keys.emplace_back(entry.sequence, key);
    }
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [sequence, key] : keys)
        _remove(key, true);
}

void ServiceRegistry::reset() {
    closeSince(0);
    _entries.clear();
    _scopes.clear();
    _recording = noScope;
}

} // namespace kit
