#include "tests/bench/windows/figure_heading.h"

namespace corvane::bench {

void PrintFigureHeading(std::FILE* out, int number, const char* title, int runs,
                        const char* floor) {
  std::fprintf(out,
               "\nFigure %d: %s\n"
               "(median of %d runs; floor, measured in the same run: %s)\n\n",
               number, title, runs, floor);
}

}  // namespace corvane::bench
