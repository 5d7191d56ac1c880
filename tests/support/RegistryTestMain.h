#pragma once

// A test program's service registry, made and installed the way the composition root does it
// for a run: after the application object and closed (newest entry first) before it goes. Like
// the root's, it holds the program's navigator, which is also what the views' `Navigator` is.
//
//   TAVELO_TEST_MAIN(TestHomeUi)          in place of QTEST_MAIN
//   TAVELO_TEST_GUILESS_MAIN(TestKit)     in place of QTEST_GUILESS_MAIN

#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"

#include <QTest>

namespace testsupport {

struct RunRegistry {
    kit::ServiceRegistry registry;
    // Lives as long as the program, so views made by one test never hold a navigator another
    // test's reset deleted.
    kit::Navigator navigator{registry};
    kit::ServiceRegistry::Installed installed{registry};

    RunRegistry() { registry.putUnowned(navigator, QString(), true); }
    ~RunRegistry() { navigator.reset(); }
};

// The registry is made after the test object and closed before it: entries the tests put may
// hold references to the test object's members (fakes, logs).
template <class TestObject> class WithRegistry : public TestObject, private RunRegistry {};

// The navigator of the program's run.
inline kit::Navigator* navigator() {
    return &kit::ServiceRegistry::current().get<kit::Navigator>();
}

// Between tests: closes the pages, then everything the tests registered, newest first; the
// navigator stays registered.
inline void resetRegistry() {
    kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
    kit::Navigator& kept = registry.get<kit::Navigator>();
    kept.reset();
    registry.reset();
    registry.putUnowned(kept, QString(), true);
}

} // namespace testsupport

#define TAVELO_TEST_MAIN(TestObject) QTEST_MAIN(testsupport::WithRegistry<TestObject>)
#define TAVELO_TEST_GUILESS_MAIN(TestObject) QTEST_GUILESS_MAIN(testsupport::WithRegistry<TestObject>)
