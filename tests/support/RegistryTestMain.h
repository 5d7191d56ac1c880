#pragma once

// A test program's service registry, made and installed the way the composition root does it
// for a run: after the application object and closed (newest entry first) before it goes.
//
//   TAVELO_TEST_MAIN(TestHomeUi)          in place of QTEST_MAIN
//   TAVELO_TEST_GUILESS_MAIN(TestKit)     in place of QTEST_GUILESS_MAIN

#include "kit/ServiceRegistry.h"

#include <QTest>

namespace testsupport {

struct RunRegistry {
    kit::ServiceRegistry registry;
    kit::ServiceRegistry::Installed installed{registry};
};

// The registry is made after the test object and closed before it: entries the tests put may
// hold references to the test object's members (fakes, logs).
template <class TestObject> class WithRegistry : public TestObject, private RunRegistry {};

} // namespace testsupport

#define TAVELO_TEST_MAIN(TestObject) QTEST_MAIN(testsupport::WithRegistry<TestObject>)
#define TAVELO_TEST_GUILESS_MAIN(TestObject) QTEST_GUILESS_MAIN(testsupport::WithRegistry<TestObject>)
