/*
 * Prints the broken invariant and flushes it first, since abort need not flush streams.
 */
#include "tests/fuzz/fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace corvane::fuzz {

void FailInput(const std::string& what) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace corvane::fuzz
