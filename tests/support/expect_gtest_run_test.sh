#!/usr/bin/env bash
# expect_gtest_run.sh against runs written here: it passes the one whole run
# and fails each kind of run that checked less than it should.
set -uo pipefail
verdict="$(dirname "$0")/expect_gtest_run.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # run <file> <lines>...
  printf '%s\r\n' "${@:2}" >"$work/$1"
}
header=("[==========] Running 2 tests from 1 test suite." "[----------] 2 tests from S")
run whole "${header[@]}" "[ RUN      ] S.A" "[       OK ] S.A (10 ms)" "[ RUN      ] S.B" "[       OK ] S.B (0 ms)" \
  "[==========] 2 tests from 1 test suite ran. (10 ms total)" "[  PASSED  ] 2 tests."
run skipped "${header[@]}" "[ RUN      ] S.A" "[       OK ] S.A (10 ms)" "[ RUN      ] S.B" "x.cc(3): Skipped" \
  "[  SKIPPED ] S.B (0 ms)" "[==========] 2 tests from 1 test suite ran. (10 ms total)" "[  PASSED  ] 1 test." \
  "[  SKIPPED ] 1 test, listed below:" "[  SKIPPED ] S.B"
run empty "[==========] Running 0 tests from 0 test suites." "[==========] 0 tests from 0 test suites ran. (0 ms total)" \
  "[  PASSED  ] 0 tests."
run one_missing "[==========] Running 1 test from 1 test suite." "[ RUN      ] S.A" "[       OK ] S.A (10 ms)" \
  "[==========] 1 test from 1 test suite ran. (10 ms total)" "[  PASSED  ] 1 test."
run another "${header[@]}" "[ RUN      ] S.A" "[       OK ] S.A (10 ms)" "[ RUN      ] S.C" "[       OK ] S.C (0 ms)" \
  "[==========] 2 tests from 1 test suite ran. (10 ms total)" "[  PASSED  ] 2 tests."
run failed "${header[@]}" "[ RUN      ] S.A" "[       OK ] S.A (10 ms)" "[ RUN      ] S.B" "[  FAILED  ] S.B (0 ms)" \
  "[==========] 2 tests from 1 test suite ran. (10 ms total)" "[  PASSED  ] 1 test." "[  FAILED  ] 1 test, listed below:"
run stopped "${header[@]}" "[ RUN      ] S.A" "[       OK ] S.A (10 ms)" "[ RUN      ] S.B" "[       OK ] S.B (0 ms)"
: >"$work/nothing"

failures=0
expect() {  # expect <0|1> <file>
  "$verdict" "$work/$2" S.A S.B 2>"$work/why"
  local got=$?
  [ "$got" -ne 0 ] && got=1
  if [ "$got" -ne "$1" ]; then
    echo "FAIL: the run '$2' was judged $([ "$got" -eq 0 ] && echo passed || echo failed): $(cat "$work/why")" >&2
    failures=$((failures + 1))
  fi
}
expect 0 whole
for bad in skipped empty one_missing another failed stopped nothing; do
  expect 1 "$bad"
done
[ "$failures" -eq 0 ] && echo "expect_gtest_run.sh: every run judged as expected"
exit $((failures != 0))
