#pragma once

// A test program's service registry, made and installed the way the composition root does it
// for a run: after the application object and closed (newest entry first) before it goes. Like
// the root's, it holds the program's navigator, which is also what the views' `Navigator` is.
//
//   TAVELO_TEST_MAIN(TestHomeUi)          in place of QTEST_MAIN
//   TAVELO_TEST_GUILESS_MAIN(TestKit)     in place of QTEST_GUILESS_MAIN
//
// A test class that needs more of the run (the signed-in session, …) declares
//   static void registerRun(kit::ServiceRegistry& registry);
// what it puts there lives for the whole program, like the navigator, and outlives
// resetRegistry().

#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"

#include <QTest>

namespace testsupport {

// What resetRegistry() leaves in place.
struct RunEntries {
    quint64 mark = 0;
};

template <class TestObject> struct RunRegistry {
    kit::ServiceRegistry registry;
    kit::ServiceRegistry::Installed installed{registry};
    RunEntries run;

    RunRegistry() {
        registry.put(std::make_unique<kit::Navigator>(registry), QString(), true);
        if constexpr (requires(kit::ServiceRegistry & r) { TestObject::registerRun(r); })
            TestObject::registerRun(registry);
        registry.putUnowned(run, QString(), true);
        run.mark = registry.mark();
    }
    ~RunRegistry() { registry.get<kit::Navigator>().reset(); }
};

// The registry is made after the test object and closed before it: entries the tests put may
// hold references to the test object's members (fakes, logs).
template <class TestObject> class WithRegistry : public TestObject, private RunRegistry<TestObject> {};

// The navigator of the program's run.
inline kit::Navigator* navigator() {
    return &kit::ServiceRegistry::current().get<kit::Navigator>();
}

// Between tests: closes the pages, then everything the tests registered, newest first; the
// run's own entries stay.
inline void resetRegistry() {
    kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
    registry.get<kit::Navigator>().reset();
    registry.closeSince(registry.get<RunEntries>().mark);
}

} // namespace testsupport

#define TAVELO_TEST_MAIN(TestObject) QTEST_MAIN(testsupport::WithRegistry<TestObject>)
#define TAVELO_TEST_GUILESS_MAIN(TestObject) QTEST_GUILESS_MAIN(testsupport::WithRegistry<TestObject>)
