#include "tests/bench/platform_thread_cost.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bridge/vpn_channel_handler.h"
#include "bridge/vpn_methods.h"
#include "flutter/method_call.h"
#include "flutter/standard_method_codec.h"
#include "tests/bench/call_tally.h"

namespace corvane::bench {
namespace {

constexpr int kRepetitions = 9;

// The loop runs in batches, and between two batches the clock stops while
// the next batch's result objects are made (they are the engine's, not the
// handler's cost) and while the workers of the last batch finish: left
// running they would compete with the platform thread for the cores. A pause
// itself costs a few microseconds of clock reading, which a batch spreads
// over its calls; the floors run in the same batches, so both pay alike.
// Worker batches are short, so few threads are ever alive at once.
constexpr size_t kBatch = 1024;
constexpr size_t kWorkerBatch = 32;

struct Row {
  const char* kind;
  const char* method;
  bool starts_worker;
  CallTally::Answer expected;
};

const Row kRows[] = {
    {"inline", vpn_methods::kGetTunnelVersion, false, CallTally::Answer::kSuccess},
    {"worker", vpn_methods::kInstallDriver, true, CallTally::Answer::kSuccess},
    {"unknown", "no_such_method", false, CallTally::Answer::kNotImplemented},
};

const flutter::StandardMethodCodec& Codec() { return flutter::StandardMethodCodec::GetInstance(); }

std::vector<uint8_t> MessageOf(const char* method) {
  const flutter::MethodCall<flutter::EncodableValue> call(method, nullptr);
  return *Codec().EncodeMethodCall(call);
}

std::string HandlerName(const Row& row) { return std::string("handler/") + row.method; }

std::string FloorName(const Row& row) { return std::string("floor/") + row.method; }

size_t BatchOf(const Row& row) { return row.starts_worker ? kWorkerBatch : kBatch; }

// Runs `step` with the index in the batch once per iteration, and `prepare`
// with the clock stopped before every batch.
template <typename Prepare, typename Step>
void RunInBatches(benchmark::State& state, size_t batch, Prepare prepare, Step step) {
  size_t next = batch;
  for (auto _ : state) {
    if (next == batch) {
      state.PauseTiming();
      prepare();
      next = 0;
      state.ResumeTiming();
    }
    step(next++);
  }
}

void HandlerCall(benchmark::State& state, const Row& row) {
  const auto call = Codec().DecodeMethodCall(MessageOf(row.method));
  CallTally tally;
  // One call outside the clock first: without the core loaded every figure
  // would be that of an error answer.
  VpnChannelHandler(*call, tally.NewResult());
  tally.WaitUntilAtMost(0);
  if (tally.last_answer() != row.expected) {
    state.SkipWithError("the call was not answered as expected; is the simulated core loaded?");
    return;
  }
  std::vector<std::unique_ptr<flutter::MethodResult<flutter::EncodableValue>>> results(
      BatchOf(row));
  RunInBatches(
      state, results.size(),
      [&] {
        tally.WaitUntilAtMost(0);
        for (auto& result : results) {
          result = tally.NewResult();
        }
      },
      [&](size_t i) { VpnChannelHandler(*call, std::move(results[i])); });
  results.clear();
  tally.WaitUntilAtMost(0);
}

void Floor(benchmark::State& state, const Row& row) {
  const std::vector<uint8_t> message = MessageOf(row.method);
  CallTally tally;
  RunInBatches(
      state, BatchOf(row), [&] { tally.WaitUntilAtMost(0); },
      [&](size_t) {
        auto call = Codec().DecodeMethodCall(message);
        benchmark::DoNotOptimize(call.get());
        if (row.starts_worker) {
          tally.Start();
          std::thread([&tally] { tally.Finish(); }).detach();
        }
      });
  tally.WaitUntilAtMost(0);
}

void Configure(benchmark::internal::Benchmark* benchmark) {
  benchmark->UseRealTime()
      ->Unit(benchmark::kNanosecond)
      ->Repetitions(kRepetitions)
      ->ReportAggregatesOnly(true);
}

}  // namespace

void RegisterPlatformThreadCost() {
  for (const Row& row : kRows) {
    Configure(benchmark::RegisterBenchmark(HandlerName(row).c_str(), HandlerCall, row));
    Configure(benchmark::RegisterBenchmark(FloorName(row).c_str(), Floor, row));
  }
}

void PrintPlatformThreadCost(const MedianReporter& medians, std::FILE* out) {
  std::fprintf(out,
               "\nFigure 1: platform-thread cost of one VPN call, from handler entry to return\n"
               "(median of %d repetitions each; floors measured in the same run)\n\n",
               kRepetitions);
  std::fprintf(out, "  %-8s %-22s %12s %12s %8s  %s\n", "call", "method", "handler", "floor",
               "ratio", "floor");
  for (const Row& row : kRows) {
    const auto handler = medians.MedianNanoseconds(HandlerName(row));
    const auto floor = medians.MedianNanoseconds(FloorName(row));
    const char* floor_is = row.starts_worker ? "decode + start and detach one thread" : "decode";
    if (!handler || !floor || *floor <= 0) {
      std::fprintf(out, "  %-8s %-22s %12s %12s %8s  %s\n", row.kind, row.method, "-", "-", "-",
                   floor_is);
      continue;
    }
    std::fprintf(out, "  %-8s %-22s %9.0f ns %9.0f ns %7.2fx  %s\n", row.kind, row.method, *handler,
                 *floor, *handler / *floor, floor_is);
  }
}

}  // namespace corvane::bench
