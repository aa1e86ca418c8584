/*
 * Starts an engine with its view on the test's own thread and opens greeted driver connections to
 * it, which needs StartEngine to have stored the port first.
 */
#include "standin/flutter/tests/engine/engine_fixture.h"

#include <utility>

namespace corvane::testing {

void EngineTest::StartEngine(std::vector<std::string> arguments) {
  flutter::DartProject project = folder_.Project();
  project.set_dart_entrypoint_arguments(std::move(arguments));
  driver_port_.Forget();
  controller_ = std::make_unique<flutter::FlutterViewController>(320, 480, project);
  ASSERT_NE(controller_->engine(), nullptr);
  ASSERT_NE(controller_->view(), nullptr);
  const std::optional<uint16_t> port = driver_port_.Wait(kPatience);
  ASSERT_TRUE(port.has_value()) << "the engine did not say which port its driver listens on";
  port_ = *port;
}

std::unique_ptr<flutter::EngineDriverClient> EngineTest::ConnectGreeted() {
  auto client = flutter::EngineDriverClient::Connect(port_);
  if (client == nullptr) {
    // The ASSERT macros return without a value and so fit only void functions; here the failure is
    // recorded and null tells the caller to stop.
    ADD_FAILURE() << "no engine driver on port " << port_;
    return nullptr;
  }
  if (!client->WaitForHello()) {
    ADD_FAILURE() << "the engine did not greet the connection";
    return nullptr;
  }
  return client;
}

}  // namespace corvane::testing
