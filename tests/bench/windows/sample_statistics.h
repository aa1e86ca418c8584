// Order statistics of a figure's samples: the median of several runs, and the
// latency percentiles of one run.
#ifndef CORVANE_TESTS_BENCH_WINDOWS_SAMPLE_STATISTICS_H_
#define CORVANE_TESTS_BENCH_WINDOWS_SAMPLE_STATISTICS_H_

#include <vector>

namespace corvane::bench {

// The nearest-rank percentile: the least sample that at least `fraction` of
// the samples do not exceed. Zero for no samples.
double Percentile(std::vector<double> samples, double fraction);

// The middle sample, or the mean of the two middle ones.
double Median(std::vector<double> samples);

}  // namespace corvane::bench

#endif  // CORVANE_TESTS_BENCH_WINDOWS_SAMPLE_STATISTICS_H_
