// Google Benchmark's console output, plus the median of each benchmark's
// repetitions kept for the figures printed after the run.
#ifndef CORVANE_TESTS_BENCH_MEDIAN_REPORTER_H_
#define CORVANE_TESTS_BENCH_MEDIAN_REPORTER_H_

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace corvane::bench {

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  // Plain text: the output often goes to a file or a log.
  MedianReporter() : ConsoleReporter(OO_None) {}

  void ReportRuns(const std::vector<Run>& reports) override;

  // The median real time of one iteration, in nanoseconds; nothing when the
  // benchmark did not run or stopped with an error.
  std::optional<double> MedianNanoseconds(const std::string& name) const;

 private:
  std::map<std::string, double> medians_;
};

}  // namespace corvane::bench

#endif  // CORVANE_TESTS_BENCH_MEDIAN_REPORTER_H_
