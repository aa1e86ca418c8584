#!/usr/bin/env bash
# Runs the DPI cases of the end-to-end tests at 100, 125 and 150 %. Wine reads
# the display's DPI from the registry when its server starts, so they run in
# a prefix of their own whose server this script restarts for each DPI,
# leaving the prefix of the other tests alone.
#   dpi_cases.sh <e2e_test.exe> <prefix folder>
set -euo pipefail
test_executable=$1
mkdir -p "$2"
export WINEPREFIX
WINEPREFIX=$(cd "$2" && pwd)
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
log=$WINEPREFIX.log

# Wine's own services start with the first program of a new server; started
# under this script's output pipe they would keep it open, so each server is
# started by a program whose output goes to a file.
restart_server() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  wineserver -p
  wine cmd /c exit >>"$log" 2>&1 </dev/null || true
}
trap 'wineserver -k 2>/dev/null || true' EXIT

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >>"$log" 2>&1 </dev/null || true
  wineserver -w
fi

failed=0
for dpi in 96 120 144; do
  restart_server
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >>"$log" 2>&1 </dev/null
  restart_server
  echo "== at $dpi DPI"
  CORVANE_E2E_DPI=$dpi wine "$test_executable" --gtest_filter='HostDpiTest.*' || failed=1
done
exit $failed
