#pragma once

#include "kit/Closable.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace kit {

// The registry of long-lived services and route-scoped controllers, found by type and an
// optional tag (several instances of one controller type live side by side under their tags).
//
// Entries created while a route scope is open belong to that route and are closed and removed
// when the route leaves the navigation stack; permanent entries are never removed by a scope.
//
// The composition root makes one for the run and installs it with `Installed`; code that is not
// handed its collaborators finds them through `current()`.
class ServiceRegistry {
public:
    using ScopeId = quint64;
    static constexpr ScopeId noScope = 0;

    // Makes `registry` the current one for the guard's lifetime. At the guard's end the registry
    // is closed (newest entry first) while it is still current, so closing entries may look up
    // others, and the registry that was current before is current again.
    class Installed {
    public:
        explicit Installed(ServiceRegistry& registry);
        ~Installed();
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;

    private:
        ServiceRegistry& _registry;
        ServiceRegistry* _previous;
    };

    ServiceRegistry() = default;
    ~ServiceRegistry();
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    // The installed registry. Reaching for it with none installed is a programming error that
    // ends the process: nothing may run outside a run or a test that installed one.
    static ServiceRegistry& current();
    // The installed registry, or null before a run and once it has ended (for QML singletons,
    // which the engine may ask for while a closing window lets go of its items).
    static ServiceRegistry* currentOrNull();

    template <class T> T* put(std::unique_ptr<T> object, const QString& tag = {}, bool permanent = false) {
        T* raw = object.get();
        Entry entry;
        entry.closable = closableOf(raw);
        entry.object = std::shared_ptr<void>(std::move(object));
        entry.permanent = permanent;
        _insert(Key{std::type_index(typeid(T)), tag}, std::move(entry));
        return raw;
    }

    // Registers an object the caller owns and keeps alive for longer than the entry. Closing
    // the entry closes it but never deletes it.
    template <class T> T* putUnowned(T& object, const QString& tag = {}, bool permanent = false) {
        Entry entry;
        entry.closable = closableOf(&object);
        entry.object = std::shared_ptr<void>(&object, [](void*) {});
        entry.permanent = permanent;
        _insert(Key{std::type_index(typeid(T)), tag}, std::move(entry));
        return &object;
    }

    // Registers a factory; the object is made on the first find().
    template <class T>
    void lazyPut(std::function<std::unique_ptr<T>()> factory, const QString& tag = {},
                 bool permanent = false) {
        Entry entry;
        entry.permanent = permanent;
        entry.factory = [factory = std::move(factory)](Closable** closable) -> std::shared_ptr<void> {
            std::unique_ptr<T> made = factory();
            *closable = closableOf(made.get());
            return std::shared_ptr<void>(std::move(made));
        };
        _insert(Key{std::type_index(typeid(T)), tag}, std::move(entry));
    }

    // The registered instance, made now if it was registered lazily; nullptr when nothing is registered.
    template <class T> T* find(const QString& tag = {}) {
        return static_cast<T*>(_find(Key{std::type_index(typeid(T)), tag}));
    }

    // The registered instance that must be there: its absence is a fault of whoever set up the
    // run (the composition root or a test's fixture) and ends the process naming the type.
    template <class T> T& get(const QString& tag = {}) {
        T* found = find<T>(tag);
        if (!found)
            _missing(typeid(T).name(), tag);
        return *found;
    }

    template <class T> bool isRegistered(const QString& tag = {}) const {
        return _entries.count(Key{std::type_index(typeid(T)), tag}) != 0;
    }

    // Closes and removes one entry. Permanent entries stay unless `force` is set.
    template <class T> bool remove(const QString& tag = {}, bool force = false) {
        return _remove(Key{std::type_index(typeid(T)), tag}, force);
    }

    // Route scopes: entries put while a scope is open belong to it.
    ScopeId openScope();
    void endScopeRecording();
    // Closes every entry of the scope (newest first) and forgets them.
    void closeScope(ScopeId scope);
    int entryCount() const { return int(_entries.size()); }
    int scopeSize(ScopeId scope) const;

    // Closes and drops everything, permanent entries included, newest first (tests and shutdown).
    void reset();

    // The point reached so far; entries put from now on come after it.
    quint64 mark() const { return _nextSequence; }
    // Closes and drops every entry put since `mark`, permanent ones included, newest first. Older
    // entries stay (a test program's own services outlive the clean-up between its tests).
    void closeSince(quint64 mark);

private:
    struct Key {
        std::type_index type;
        QString tag;
        bool operator<(const Key& other) const {
            if (type != other.type)
                return type < other.type;
            return tag < other.tag;
        }
    };
    struct Entry {
        std::shared_ptr<void> object;
        std::function<std::shared_ptr<void>(Closable**)> factory;
        Closable* closable = nullptr;
        bool permanent = false;
        ScopeId scope = noScope;
        quint64 sequence = 0;
    };

    template <class T> static Closable* closableOf(T* object) {
        if constexpr (std::is_base_of_v<Closable, T>)
            return object;
        else
            return nullptr;
    }

    [[noreturn]] static void _missing(const char* type, const QString& tag);
    void _insert(Key key, Entry entry);
    void* _find(const Key& key);
    bool _remove(const Key& key, bool force);
    void _dispose(Entry& entry);

    std::map<Key, Entry> _entries;
    std::map<ScopeId, std::vector<Key>> _scopes;
    ScopeId _recording = noScope;
    ScopeId _nextScope = 1;
    quint64 _nextSequence = 1;
};

} // namespace kit
