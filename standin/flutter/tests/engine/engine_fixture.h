// A test whose thread runs an engine with its view, as the host does, with
// the engine driver listening on a port of the test's own.
#ifndef CORVANE_TESTS_FLUTTER_ENGINE_ENGINE_FIXTURE_H_
#define CORVANE_TESTS_FLUTTER_ENGINE_ENGINE_FIXTURE_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flutter/binary_messenger.h"
#include "flutter/flutter_view_controller.h"
#include "testing/engine_driver_client.h"
#include "standin/flutter/tests/engine/engine_test_support.h"
#include "tests/support/driver_port.h"
#include "tests/support/environment.h"

namespace corvane::testing {

class EngineTest : public ::testing::Test {
 protected:
  // The engine is created with these entry-point arguments.
  void StartEngine(std::vector<std::string> arguments = {});

  flutter::FlutterEngine& engine() { return *controller_->engine(); }
  flutter::BinaryMessenger& messenger() { return *engine().messenger(); }
  HWND view_window() { return controller_->view()->GetNativeWindow(); }

  // A client whose connection has been greeted by the engine.
  std::unique_ptr<flutter::EngineDriverClient> ConnectGreeted();

  void TearDown() override { controller_.reset(); }

  ApplicationFolder folder_;
  DriverPort driver_port_;
  std::vector<ScopedEnvironment> driver_variables_ = ScopedEnvironments(driver_port_.Environment());
  // The driver's port of the engine last started.
  uint16_t port_ = 0;
  std::unique_ptr<flutter::FlutterViewController> controller_;
};

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_FLUTTER_ENGINE_ENGINE_FIXTURE_H_
