#!/usr/bin/env bash
# Runs the DPI cases of the end-to-end tests at 100, 125 and 150 %. Wine reads
# the display's DPI from the registry when its server starts, so they run in
# a prefix of their own whose server this script restarts for each DPI,
# leaving the prefix of the other tests alone.
#   dpi_cases.sh <e2e_test.exe> <prefix folder>
set -euo pipefail
test_executable=$1
mkdir -p "$2"
CORVANE_WINEPREFIX=$(cd "$2" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/wine.sh"
log=$WINEPREFIX.log

trap 'wineserver -k 2>/dev/null || true' EXIT
prepare_wine_prefix "$log"

# Exactly these cases must run and pass at every DPI: one that skipped
# itself, or a filter that matched nothing, fails the run.
cases=(HostDpiTest.TheWindowScalesToTheMonitorAndClosesByLogicalHeight)
filter=$(IFS=:; echo "${cases[*]}")
output=$WINEPREFIX.output

failed=0
for dpi in 96 120 144; do
  restart_wineserver "$log"
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >>"$log" 2>&1 </dev/null
  restart_wineserver "$log"
  echo "== at $dpi DPI"
  CORVANE_E2E_DPI=$dpi wine "$test_executable" --gtest_filter="$filter" </dev/null 2>&1 | tee "$output" || true
  "$(dirname "${BASH_SOURCE[0]}")/../support/expect_gtest_run.sh" "$output" "${cases[@]}" || failed=1
done
exit $failed
