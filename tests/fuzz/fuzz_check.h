// Invariants of the fuzz targets. A broken one ends the process with a
// message, so libFuzzer keeps the input as a crash and a replay of the corpus
// fails on it the same way.
#ifndef CORVANE_TESTS_FUZZ_FUZZ_CHECK_H_
#define CORVANE_TESTS_FUZZ_FUZZ_CHECK_H_

#include <string>

namespace corvane::fuzz {

[[noreturn]] void FailInput(const std::string& what);

inline void Require(bool holds, const std::string& what) {
  if (!holds) {
    FailInput(what);
  }
}

}  // namespace corvane::fuzz

#endif  // CORVANE_TESTS_FUZZ_FUZZ_CHECK_H_
