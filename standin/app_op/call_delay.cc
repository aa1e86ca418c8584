#include "standin/app_op/call_delay.h"

#include <chrono>
#include <mutex>
#include <random>
#include <thread>

namespace corvane::app_op_sim {

namespace {

std::chrono::milliseconds PickInRange(std::chrono::milliseconds shortest,
                                      std::chrono::milliseconds longest) {
  // One generator for every thread; the host calls in from several at once.
  static std::mutex generator_mutex;
  static std::mt19937_64 generator(static_cast<uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<int64_t> pick(shortest.count(), longest.count());
  std::lock_guard lock(generator_mutex);
  return std::chrono::milliseconds(pick(generator));
}

}  // namespace

void WaitOut(const CallDelay& delay) {
  switch (delay.kind) {
    case CallDelay::Kind::kForever:
      for (;;) {
        std::this_thread::sleep_for(std::chrono::hours(1));
      }
    case CallDelay::Kind::kRandomRange:
      std::this_thread::sleep_for(PickInRange(delay.shortest, delay.longest));
      return;
    case CallDelay::Kind::kFixed:
      if (delay.shortest.count() > 0) {
        std::this_thread::sleep_for(delay.shortest);
      }
      return;
  }
}

}  // namespace corvane::app_op_sim
