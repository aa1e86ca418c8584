#include "tests/support/driver_port.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/support/environment.h"

namespace corvane::testing {
namespace {

constexpr char kPortFile[] = "driver-port.txt";

std::optional<uint16_t> ReadPort(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t end = text.find('\n');
  if (end == std::string::npos) {
    return std::nullopt;
  }
  unsigned port = 0;
  const auto [last, error] = std::from_chars(text.data(), text.data() + end, port);
  if (error != std::errc() || last != text.data() + end || port == 0 || port > 65535) {
    return std::nullopt;
  }
  return static_cast<uint16_t>(port);
}

}  // namespace

DriverPort::DriverPort() : folder_(MakeTempFolder("driver-port")) {}

DriverPort::~DriverPort() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::pair<std::string, std::string>> DriverPort::Environment() const {
  return {{"CORVANE_ENGINE_DRIVER_PORT", "0"},
          {"CORVANE_ENGINE_DRIVER_PORT_FILE", PathToUtf8(folder_ / kPortFile)}};
}

std::optional<uint16_t> DriverPort::Wait(std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (const std::optional<uint16_t> port = ReadPort(folder_ / kPortFile)) {
      return port;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void DriverPort::Forget() {
  std::error_code ignored;
  std::filesystem::remove(folder_ / kPortFile, ignored);
}

}  // namespace corvane::testing
