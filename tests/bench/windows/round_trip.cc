#include "tests/bench/windows/round_trip.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tests/bench/windows/figure_heading.h"
#include "tests/bench/windows/process_probe.h"
#include "tests/bench/windows/sample_statistics.h"
#include "tests/e2e/host_process.h"

namespace corvane::bench {
namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

constexpr char kVpnChannel[] = "com.tidewell.app/vpn";
constexpr char kEchoChannel[] = "standin/echo";
constexpr int kCalls = 1000;
constexpr int kWarmUpCalls = 200;
constexpr int kInFlight = 16;

struct Method {
  const char* name;
  flutter::EncodableValue arguments;
};

// The figures of one series of calls.
struct Series {
  double calls_per_second = 0;
  double p50_microseconds = 0;
  double p99_microseconds = 0;
  double pipelined_calls_per_second = 0;
};

struct Target {
  std::string channel;
  Bytes message;
  std::function<bool(const Bytes&)> reply_is_right;
};

double Microseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::micro>(duration).count();
}

class RoundTrips {
 public:
  explicit RoundTrips(flutter::EngineDriverClient& driver) : driver_(driver) {}

  bool failed() const { return failed_; }

  // One call at a time, each timed from before its frame is sent to after
  // its reply has been read; the reply is checked outside the clock.
  Series OneAtATime(const Target& target, int calls) {
    std::vector<double> latencies;
    latencies.reserve(static_cast<size_t>(calls));
    const Clock::time_point series_start = Clock::now();
    for (int i = 0; i < calls && !failed_; ++i) {
      const Clock::time_point start = Clock::now();
      const uint32_t id = driver_.Send(target.channel, target.message);
      const auto reply = driver_.WaitForReply(id, testing::kHostPatience);
      latencies.push_back(Microseconds(Clock::now() - start));
      Check(target, reply);
    }
    Series series;
    series.calls_per_second = calls / std::chrono::duration<double>(Clock::now() - series_start).count();
    series.p50_microseconds = Percentile(latencies, 0.50);
    series.p99_microseconds = Percentile(latencies, 0.99);
    return series;
  }

  // Several calls in flight at once, as a busy user interface sends them:
  // how many the host gets through per second.
  double Pipelined(const Target& target, int calls) {
    std::deque<uint32_t> waiting;
    const Clock::time_point start = Clock::now();
    int sent = 0;
    while ((sent < calls || !waiting.empty()) && !failed_) {
      if (sent < calls && waiting.size() < kInFlight) {
        waiting.push_back(driver_.Send(target.channel, target.message));
        ++sent;
        continue;
      }
      Check(target, driver_.WaitForReply(waiting.front(), testing::kHostPatience));
      waiting.pop_front();
    }
    return calls / std::chrono::duration<double>(Clock::now() - start).count();
  }

  Series Measure(const Target& target) {
    Series series = OneAtATime(target, kCalls);
    series.pipelined_calls_per_second = Pipelined(target, kCalls);
    return series;
  }

 private:
  void Check(const Target& target, const std::optional<Bytes>& reply) {
    if (!reply || !target.reply_is_right(*reply)) {
      std::fprintf(stderr, "Figure 2: %s on %s was not answered as expected\n",
                   reply ? "a call" : "no reply to a call", target.channel.c_str());
      failed_ = true;
    }
  }

  flutter::EngineDriverClient& driver_;
  bool failed_ = false;
};

Target VpnTarget(const Method& method) {
  return Target{kVpnChannel, flutter::EncodeStandardMethodCall(method.name, method.arguments),
                [](const Bytes& reply) {
                  const auto answer = flutter::DecodeStandardMethodAnswer(reply);
                  return answer.kind == flutter::MethodAnswer::Kind::kSuccess &&
                         std::holds_alternative<std::string>(answer.value);
                }};
}

// The same bytes, answered by the engine on the platform thread without the
// host: what the transport, the engine's queue and the loop cost.
Target EchoTarget(const Target& vpn) {
  return Target{kEchoChannel, vpn.message,
                [message = vpn.message](const Bytes& reply) { return reply == message; }};
}

struct RowSamples {
  std::vector<Series> host;
  std::vector<Series> floor;
};

template <typename Field>
std::vector<double> Collect(const std::vector<Series>& all, Field field) {
  std::vector<double> values;
  for (const Series& series : all) {
    values.push_back(series.*field);
  }
  return values;
}

void PrintRow(std::FILE* out, const char* method, const RowSamples& samples) {
  const auto median = [](const std::vector<Series>& all, double Series::*field) {
    return Median(Collect(all, field));
  };
  const double host_rate = median(samples.host, &Series::calls_per_second);
  const double floor_rate = median(samples.floor, &Series::calls_per_second);
  const double host_p50 = median(samples.host, &Series::p50_microseconds);
  const double floor_p50 = median(samples.floor, &Series::p50_microseconds);
  const double host_p99 = median(samples.host, &Series::p99_microseconds);
  const double floor_p99 = median(samples.floor, &Series::p99_microseconds);
  const double host_piped = median(samples.host, &Series::pipelined_calls_per_second);
  const double floor_piped = median(samples.floor, &Series::pipelined_calls_per_second);
  std::fprintf(out, "  %-20s %-13s %9.0f %9.0f %9.0f %13.0f\n", method, "host", host_rate,
               host_p50, host_p99, host_piped);
  std::fprintf(out, "  %-20s %-13s %9.0f %9.0f %9.0f %13.0f\n", "", "echo (floor)", floor_rate,
               floor_p50, floor_p99, floor_piped);
  // Every ratio reads as cost against the floor: above 1 is slower.
  std::fprintf(out, "  %-20s %-13s %8.2fx %8.2fx %8.2fx %12.2fx\n", "", "ratio",
               floor_rate / host_rate, host_p50 / floor_p50, host_p99 / floor_p99,
               floor_piped / host_piped);
}

}  // namespace

bool MeasureRoundTrip(int runs, std::FILE* out) {
  testing::InstallFolder folder;
  // The simulated core would open and close its journal file twice a call,
  // a cost of the stand-in and not of the host: with a folder where the file
  // would be, it writes nothing.
  std::filesystem::create_directory(folder.journal());
  auto host = testing::HostProcess::Start(folder);
  if (!host || host->hello().empty() ||
      WaitUntilShown(host->process_id(), testing::kHostPatience) == nullptr) {
    std::fprintf(stderr, "Figure 2: the host did not start\n");
    return false;
  }
  if (host->CallVpn("access").kind != flutter::MethodAnswer::Kind::kSuccess) {
    std::fprintf(stderr, "Figure 2: the simulated core did not load\n");
    return false;
  }

  const Method methods[] = {
      {"get_tunnel_version", flutter::EncodableValue()},
      {"tunnel_property",
       flutter::EncodableValue(flutter::EncodableMap{
           {flutter::EncodableValue("key"), flutter::EncodableValue("state")}})},
  };
  RoundTrips trips(host->driver());
  std::vector<RowSamples> samples(std::size(methods));
  for (const Method& method : methods) {
    const Target vpn = VpnTarget(method);
    trips.OneAtATime(vpn, kWarmUpCalls);
    trips.OneAtATime(EchoTarget(vpn), kWarmUpCalls);
  }
  for (int run = 0; run < runs && !trips.failed(); ++run) {
    for (size_t m = 0; m < std::size(methods); ++m) {
      const Target vpn = VpnTarget(methods[m]);
      const Target echo = EchoTarget(vpn);
      // Alternating which goes first evens out any drift within a run.
      if (run % 2 == 0) {
        samples[m].host.push_back(trips.Measure(vpn));
        samples[m].floor.push_back(trips.Measure(echo));
      } else {
        samples[m].floor.push_back(trips.Measure(echo));
        samples[m].host.push_back(trips.Measure(vpn));
      }
    }
  }
  if (trips.failed()) {
    return false;
  }

  PrintFigureHeading(out, 2, "round trip of an inline VPN method through the engine driver", runs,
                     "the engine's echo of the same bytes on the same connection");
  std::fprintf(out,
               "  %d calls one at a time (latency in microseconds), then %d with %d in flight\n\n",
               kCalls, kCalls, kInFlight);
  std::fprintf(out, "  %-20s %-13s %9s %9s %9s %13s\n", "method", "", "calls/s", "p50 us",
               "p99 us", "calls/s x16");
  for (size_t m = 0; m < std::size(methods); ++m) {
    PrintRow(out, methods[m].name, samples[m]);
  }
  const HWND window = WaitUntilShown(host->process_id(), testing::kHostPatience);
  if (window != nullptr) {
    CloseAndWaitForExit(*host, window);
  }
  return true;
}

}  // namespace corvane::bench
