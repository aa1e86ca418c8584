/*
 * Both functions take their samples by value, so reordering them leaves the caller's order alone.
 */
#include "tests/bench/windows/sample_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace corvane::bench {

double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) {
    return 0;
  }
  // Seven samples at 0.50 give ceil(3.5) = 4, so index 3. The clamp keeps a fraction of 0 from
  // giving rank 0, whose index would wrap around.
  const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
  const size_t index = std::clamp<size_t>(rank, 1, samples.size()) - 1;
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index),
                   samples.end());
  return samples[index];
}

double Median(std::vector<double> samples) {
  if (samples.empty()) {
    return 0;
  }
  // Sorted in full because an even count needs both middle neighbours.
  std::sort(samples.begin(), samples.end());
  const size_t middle = samples.size() / 2;
  return samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

}  // namespace corvane::bench
