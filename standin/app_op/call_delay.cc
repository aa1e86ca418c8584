#include "standin/app_op/call_delay.h"

#include <mutex>
#include <random>
#include <thread>

namespace corvane::app_op_sim {

namespace {

// One generator for every thread; the host calls in from several at once.
struct Generator {
  std::mutex mutex;
  std::mt19937_64 engine{static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
};

Generator& TheGenerator() {
  static Generator generator;
  return generator;
}

}  // namespace

std::chrono::milliseconds ChooseWait(const CallDelay& delay) {
  if (delay.kind != CallDelay::Kind::kRandomRange) {
    return delay.shortest;
  }
  std::uniform_int_distribution<int64_t> pick(delay.shortest.count(), delay.longest.count());
  Generator& generator = TheGenerator();
  std::lock_guard lock(generator.mutex);
  return std::chrono::milliseconds(pick(generator.engine));
}

void SeedDelays(uint64_t seed) {
  Generator& generator = TheGenerator();
  std::lock_guard lock(generator.mutex);
  generator.engine.seed(seed);
}

void WaitOut(const CallDelay& delay) {
  if (delay.kind == CallDelay::Kind::kForever) {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::hours(1));
    }
  }
  const std::chrono::milliseconds wait = ChooseWait(delay);
  if (wait.count() > 0) {
    std::this_thread::sleep_for(wait);
  }
}

}  // namespace corvane::app_op_sim
