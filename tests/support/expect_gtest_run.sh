#!/usr/bin/env bash
# Judges a GoogleTest run from its output: passes only when exactly the named
# cases ran and each passed. A case that skipped itself, a filter that
# matched nothing or something else, a failure or a run that stopped early
# all fail, so a script that runs cases under conditions of its own cannot
# pass having checked nothing.
#   expect_gtest_run.sh <output file> <Suite.Case>...
set -uo pipefail
output=$1
shift
[ $# -gt 0 ] || { echo "expect_gtest_run.sh: no case named" >&2; exit 2; }

# Wine and MinGW may end lines with a carriage return.
lines=$(tr -d '\r' <"$output")
verdict=0
complain() {
  echo "expected run: $*" >&2
  verdict=1
}

for name in "$@"; do
  grep -qxF "[       OK ] $name" <<<"$lines" ||
    grep -qE "^\[       OK \] ${name//./\\.} \([0-9]+ ms\)$" <<<"$lines" ||
    complain "$name did not pass"
done
passed=$(grep -cE '^\[       OK \] ' <<<"$lines")
[ "$passed" -eq $# ] || complain "$passed case(s) passed, $# expected"
grep -qE '^\[  SKIPPED \] ' <<<"$lines" && complain "a case skipped itself"
grep -qE '^\[  FAILED  \] ' <<<"$lines" && complain "a case failed"
case $# in
  1) summary="[  PASSED  ] 1 test." ;;
  *) summary="[  PASSED  ] $# tests." ;;
esac
grep -qxF "$summary" <<<"$lines" || complain "no summary \"$summary\""
exit $verdict
