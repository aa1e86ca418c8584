/*
 * Supplies engine tests with a throwaway application folder and two ways to wait for a condition:
 * one keeps the calling thread's window messages flowing, the other merely sleeps. PlayDartSide
 * builds on the first, so that this thread can take deliveries while a second one talks to the
 * engine. Both waits go by the steady clock and check the condition at least once, even with a
 * limit of zero.
 */
#include "standin/flutter/tests/engine/engine_test_support.h"

#include <winsock2.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <system_error>
#include <thread>

#include "tests/support/environment.h"

namespace corvane::testing {
namespace {

void WriteFile(const std::filesystem::path& path) {
  std::ofstream(path) << "placeholder\n";
}

}  // namespace

ApplicationFolder::ApplicationFolder(Piece left_out) {
  // The process id keeps test programs running side by side apart, the counter the folders within
  // one program.
  static std::atomic<int> made{0};
  // Not ASCII, so that paths are seen to travel as UTF-8.
  relative_ = L"engine-t\u00e9st-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
              std::to_wstring(++made);
  const std::filesystem::path folder = absolute();
  std::filesystem::create_directories(folder);
  if (left_out != Piece::kAssets) {
    std::filesystem::create_directories(folder / L"flutter_assets");
  }
  if (left_out != Piece::kIcuData) {
    WriteFile(folder / L"icudtl.dat");
  }
  if (left_out != Piece::kAotLibrary) {
    WriteFile(folder / L"app.so");
  }
}

ApplicationFolder::~ApplicationFolder() {
  // With an error_code, a file that cannot be removed does not throw out of the destructor, which
  // would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(absolute(), ignored);
}

std::filesystem::path ApplicationFolder::absolute() const {
  return ExecutableFolder() / relative_;
}

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (condition()) {
      return true;
    }
    // The cast drops fractions, so 0.6 ms left counts as 0 and ends the wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return false;
    }
    // Wakes for any message; the cap lets conditions that other threads
    // change be seen without one.
    MsgWaitForMultipleObjects(
        0, nullptr, FALSE, static_cast<DWORD>(std::min<long long>(left.count(), 20)), QS_ALLINPUT);
  }
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void PlayDartSide(const std::function<void()>& dart_side) {
  std::atomic<bool> finished{false};
  std::thread dart([&] {
    dart_side();
    finished = true;
  });
  // PumpUntil gives up after kPatience, so it is started again until the thread is done: leaving
  // earlier would destroy a joinable std::thread, which terminates the program.
  while (!PumpUntil([&] { return finished.load(); })) {
  }
  dart.join();
}

}  // namespace corvane::testing
