#!/usr/bin/env bash
# tools/check-layers against a small tree laid out as the product is, built
# for real in a scratch folder: it passes the tree as it is, then fails on
# each crossing injected into it, the kinds a reading of include lines
# missed among them (angle brackets, a relative path, no space after
# #include, includes inside .hpp and .inl files, an include through a macro,
# a link from a lower layer to a higher one, a link to a stand-in target
# named in a loop).
#   check_layers_test.sh [scratch folder]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=${1:-$root/build/layers-scratch}
tree=$scratch/tree
build=$scratch/build
rm -rf "$scratch"
mkdir -p "$tree"

put() {  # put <file> <content>
  mkdir -p "$(dirname "$tree/$1")"
  printf '%s\n' "$2" >"$tree/$1"
}

library() {  # library <folder> <target> <links...>
  put "$1/CMakeLists.txt" "file(GLOB sources CONFIGURE_DEPENDS *.cc)
add_library($2 STATIC \${sources})
target_include_directories($2 PUBLIC \${PROJECT_SOURCE_DIR})
target_link_libraries($2 PUBLIC ${*:3})"
  put "$1/$1.h" "#pragma once
inline int From_$1() { return 1; }"
}

put CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(layers CXX)
foreach(folder platform standin/flutter standin/app_op base channel core autostart bridge runner)
  add_subdirectory(\${folder})
endforeach()
include($root/cmake/TargetFolders.cmake)
corvane_write_target_folders()"
put standin/flutter/CMakeLists.txt "add_library(flutter_wrapper STATIC wrapper.cc)
target_include_directories(flutter_wrapper PUBLIC include)"
put standin/flutter/include/flutter/channel.h "#pragma once
inline int Channel() { return 1; }"
put standin/flutter/wrapper.cc '#include "flutter/channel.h"'
put platform/CMakeLists.txt "add_library(corvane_platform_wrapper INTERFACE)
target_link_libraries(corvane_platform_wrapper INTERFACE flutter_wrapper)"
put standin/app_op/CMakeLists.txt "add_library(app_op_sim STATIC sim.cc)
target_include_directories(app_op_sim PUBLIC \${PROJECT_SOURCE_DIR})"
put standin/app_op/sim.h "#pragma once"
put standin/app_op/sim.cc '#include "standin/app_op/sim.h"'
library base corvane_base
put base/base.cc '#include "base/base.h"'
library channel corvane_channel corvane_base corvane_platform_wrapper
put channel/channel.cc '#include "channel/channel.h"
#include "base/base.h"
#include "flutter/channel.h"'
library core corvane_core corvane_channel corvane_base
put core/core.cc '#include "core/core.h"
#include "base/base.h"'
library autostart corvane_autostart corvane_base
put autostart/autostart.cc '#include "autostart/autostart.h"'
library bridge corvane_bridge corvane_core corvane_autostart
put bridge/bridge.hpp "#pragma once"
put bridge/bridge.inl "#pragma once"
put bridge/bridge.cc '#include "bridge/bridge.h"
#include "bridge/bridge.hpp"
#include "bridge/bridge.inl"
#include "core/core.h"
#include "autostart/autostart.h"
#include "flutter/channel.h"'
put runner/CMakeLists.txt "add_executable(corvane main.cc)
target_link_libraries(corvane PRIVATE corvane_bridge)"
put runner/main.cc '#include "bridge/bridge.h"
#include "base/base.h"
int main() { return From_bridge() + From_base(); }'

configure_and_check() {  # configure_and_check <output file>
  cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-posix.cmake" \
    >"$scratch/configure.log" 2>&1 && cmake --build "$build" >"$scratch/build.log" 2>&1 ||
    { echo "FAIL: the scratch tree did not build:" >&2; cat "$scratch/configure.log" "$scratch/build.log" >&2; exit 1; }
  "$root/tools/check-layers" "$build" "$tree" >"$1" 2>&1
}

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! configure_and_check "$scratch/clean.txt"; then
  fail "the tree as laid out was judged crossing:"
  cat "$scratch/clean.txt" >&2
fi

# The crossings, each with what its report must name.
put core/angle.cc '#include <bridge/bridge.h>'
put core/relative.cc '#include "../bridge/bridge.h"'
put core/no_space.cc '#include"bridge/bridge.h"'
put core/hpp.cc '#include "bridge/bridge.hpp"'
put core/inl.cc '#include "bridge/bridge.inl"'
put core/inside.hpp '#include "bridge/bridge.h"'
put core/with_hpp.cc '#include "core/inside.hpp"'
put core/inside.inl '#include "bridge/bridge.h"'
put core/with_inl.cc '#include "core/inside.inl"'
put core/macro.cc '#define CORVANE_HEADER "bridge/bridge.h"
#include CORVANE_HEADER'
put base/above.cc '#include "core/core.h"'
put base/platform.cc '#include "flutter/channel.h"'
put bridge/sim_header.cc '#include "standin/app_op/sim.h"'
put standin/app_op/product.cc '#include "base/base.h"'
echo 'target_sources(app_op_sim PRIVATE product.cc)' >>"$tree/standin/app_op/CMakeLists.txt"
echo 'target_link_libraries(corvane_base PUBLIC corvane_platform_wrapper)' >>"$tree/base/CMakeLists.txt"
cat >>"$tree/core/CMakeLists.txt" <<'CMAKE'
target_link_libraries(corvane_core PUBLIC corvane_bridge)
CMAKE
cat >>"$tree/autostart/CMakeLists.txt" <<'CMAKE'
foreach(piece IN ITEMS app_op)
  target_link_libraries(corvane_autostart PRIVATE ${piece}_sim)
endforeach()
CMAKE
expected=(
  "core/angle.cc includes bridge/bridge.h"
  "core/relative.cc includes bridge/bridge.h"
  "core/no_space.cc includes bridge/bridge.h"
  "core/hpp.cc includes bridge/bridge.hpp"
  "core/inl.cc includes bridge/bridge.inl"
  "core/with_hpp.cc includes bridge/bridge.h"
  "core/with_inl.cc includes bridge/bridge.h"
  "core/macro.cc includes bridge/bridge.h"
  "base/above.cc includes core/core.h"
  "base/platform.cc includes standin/flutter/include/flutter/channel.h"
  "bridge/sim_header.cc includes standin/app_op/sim.h"
  "standin/app_op/product.cc includes base/base.h"
  "corvane_core (core) links corvane_bridge (bridge)"
  "corvane_base (base) links corvane_platform_wrapper (platform)"
  "corvane_autostart (autostart) links app_op_sim (standin)"
)
if configure_and_check "$scratch/crossed.txt"; then
  fail "the crossed tree passed"
fi
for crossing in "${expected[@]}"; do
  grep -qF "$crossing" "$scratch/crossed.txt" || fail "not caught: $crossing"
done
# Nothing that keeps to its layer is reported.
grep -E 'core/core\.cc|channel/channel\.cc|bridge/bridge\.cc|runner/main\.cc|corvane \(runner\)' "$scratch/crossed.txt" &&
  fail "a file or target that keeps to its layer was reported"

if [ "$failures" -ne 0 ]; then
  echo "--- the check's report on the crossed tree:" >&2
  cat "$scratch/crossed.txt" >&2
  exit 1
fi
echo "check-layers: the tree passed, and each of ${#expected[@]} crossings was caught"
