/*
 * Picks the median rows out of the finished runs and keeps them by name, then lets the console
 * print everything.
 */
#include "tests/bench/median_reporter.h"

namespace corvane::bench {

void MedianReporter::ReportRuns(const std::vector<Run>& reports) {
  for (const Run& run : reports) {
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
        !run.error_occurred) {
      // The adjusted time is in the run's own unit: 1500 us / 1e6 is 0.0015 s, kept as 1,500,000
      // ns.
      const double seconds =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      medians_[run.run_name.function_name] = seconds * 1e9;
    }
  }
  ConsoleReporter::ReportRuns(reports);
}

std::optional<double> MedianReporter::MedianNanoseconds(const std::string& name) const {
  const auto found = medians_.find(name);
  if (found == medians_.end()) {
    return std::nullopt;
  }
  return found->second;
}

}  // namespace corvane::bench
