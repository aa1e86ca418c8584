#!/usr/bin/env bash
# What the package's own tables say, read with msiinfo, so that a change to
# the upgrade bounds or to where the custom actions run is seen without
# Windows:
#   - the version of the package itself lies inside the upgrade row's bounds
#     (a rebuild of the same version replaces the installed one), and a
#     higher one in the row that refuses the package;
#   - the earlier version is removed inside the script, right after
#     InstallInitialize, so inside this installation's transaction; Corvane
#     is closed as the system after that and before any of this version's
#     files is replaced or removed;
#   - where Corvane runs is noted before the script, and it is started again
#     at commit, or at the end of the script where rollback is disabled,
#     never at an uninstall, unless RESTART_CORVANE (1 by default) says
#     otherwise; the program the restart starts is formatted by the package
#     itself, after the noting and before the script, and only the list of
#     noted hosts comes from the noting action;
#   - the logon tasks go at commit, or at once where rollback is disabled.
#   package_tables.sh <folder of make_test_packages.sh>
set -euo pipefail
out=$1
msi=$(ls "$out"/current/Corvane-*-x64.msi)
version=$(basename "$msi" | sed -E 's/^Corvane-(.*)-x64\.msi$/\1/')
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

# Rows of a table, without the three header lines, with its fields
# separated by "|" (a tab in IFS would fold empty fields away), or by $2
# where a field may hold a "|".
rows() { msiinfo export "$msi" "$1" | tail -n +4 | tr -d '\r' | tr '\t' "${2:-|}"; }

# -1, 0 or 1 as version $1 is below, equal to or above $2 (three fields).
compare() {
  local IFS=.
  local -a a=($1) b=($2)
  for i in 0 1 2; do
    if [ "${a[i]:-0}" -lt "${b[i]:-0}" ]; then echo -1; return; fi
    if [ "${a[i]:-0}" -gt "${b[i]:-0}" ]; then echo 1; return; fi
  done
  echo 0
}

# Whether version $1 lies inside the bounds of an Upgrade row.
inside() {
  local version=$1 minimum=$2 maximum=$3 attributes=$4 low high
  if [ -n "$minimum" ]; then
    low=$(compare "$version" "$minimum")
    if [ "$low" -lt 0 ] || { [ "$low" -eq 0 ] && [ $((attributes & 0x100)) -eq 0 ]; }; then return 1; fi
  fi
  if [ -n "$maximum" ]; then
    high=$(compare "$version" "$maximum")
    if [ "$high" -gt 0 ] || { [ "$high" -eq 0 ] && [ $((attributes & 0x200)) -eq 0 ]; }; then return 1; fi
  fi
  return 0
}

IFS=. read -r major minor build <<<"$version"
higher=$major.$minor.$((build + 1))
lower=0.0.0
while IFS='|' read -r _ minimum maximum _ attributes _ property; do
  attributes=${attributes:-0}
  case $property in
    WIX_UPGRADE_DETECTED)
      [ $((attributes & 0x2)) -eq 0 ] || fail "the upgrade row only detects"
      inside "$version" "$minimum" "$maximum" "$attributes" ||
        fail "a rebuild of $version is not replaced: the upgrade row holds $minimum to $maximum (attributes $attributes)"
      inside "$lower" "$minimum" "$maximum" "$attributes" || fail "version $lower is not replaced"
      inside "$higher" "$minimum" "$maximum" "$attributes" && fail "a higher version $higher would be replaced"
      ;;
    WIX_DOWNGRADE_DETECTED)
      [ $((attributes & 0x2)) -ne 0 ] || fail "the downgrade row removes"
      inside "$higher" "$minimum" "$maximum" "$attributes" || fail "a higher version $higher is not refused"
      inside "$version" "$minimum" "$maximum" "$attributes" && fail "the same version $version is refused"
      ;;
  esac
  echo "Upgrade row $property: $minimum to $maximum, attributes $attributes"
done < <(rows Upgrade)

declare -A sequence type source target
while IFS='|' read -r action _ number; do sequence[$action]=$number; done < <(rows InstallExecuteSequence)
unit=$'\037'
while IFS=$unit read -r action kind from to _; do
  type[$action]=$kind
  source[$action]=$from
  target[$action]=$to
done < <(rows CustomAction "$unit")

before() { [ -n "${sequence[$1]:-}" ] && [ -n "${sequence[$2]:-}" ] && [ "${sequence[$1]}" -lt "${sequence[$2]}" ]; }
# In-script 0x400, rollback 0x100, commit 0x200, no impersonation 0x800.
in_script() { [ $((${type[$1]:-0} & 0xF00)) -eq $((0xC00 | $2)) ]; }

declare -A property
while IFS='|' read -r name value; do property[$name]=$value; done < <(rows Property)

before InstallInitialize RemoveExistingProducts || fail "the earlier version is removed outside this installation's transaction"
# Nothing that writes to the script may come between them (ICE63).
for action in "${!sequence[@]}"; do
  if before InstallInitialize "$action" && before "$action" RemoveExistingProducts; then
    fail "$action comes between InstallInitialize and RemoveExistingProducts"
  fi
done
before RemoveExistingProducts CloseRunningCorvane || fail "CloseRunningCorvane does not run after the earlier version's removal"
before SetCloseRunningCorvaneData CloseRunningCorvane || fail "CloseRunningCorvane gets no data"
for touching in RemoveFiles InstallFiles RemoveShortcuts CreateShortcuts RemoveRegistryValues WriteRegistryValues; do
  if [ -n "${sequence[$touching]:-}" ] || [ "$touching" = RemoveFiles ] || [ "$touching" = InstallFiles ]; then
    before CloseRunningCorvane "$touching" || fail "CloseRunningCorvane does not run before $touching"
  fi
done
in_script CloseRunningCorvane 0 || fail "CloseRunningCorvane is not deferred as the system (type ${type[CloseRunningCorvane]:-none})"
[ $((${type[CloseRunningCorvane]:-0} & 0x40)) -eq 0 ] || fail "a failure of CloseRunningCorvane is ignored"
before NoteRunningCorvane InstallInitialize || fail "NoteRunningCorvane does not look before the script"
[ $((${type[NoteRunningCorvane]:-0x400} & 0x400)) -eq 0 ] || fail "NoteRunningCorvane is not immediate (type ${type[NoteRunningCorvane]:-none})"
in_script RestartCorvane 0x200 || fail "RestartCorvane does not run at commit as the system (type ${type[RestartCorvane]:-none})"
in_script RestartCorvaneNow 0 || fail "RestartCorvaneNow is not deferred as the system (type ${type[RestartCorvaneNow]:-none})"
before InstallFiles RestartCorvaneNow || fail "RestartCorvaneNow runs before the files are installed"
[ "${property[RESTART_CORVANE]:-}" = 1 ] || fail "RESTART_CORVANE is not 1 by default (${property[RESTART_CORVANE]:-unset})"
[ "${property[CLOSE_WAIT_SECONDS]:-}" = 30 ] || fail "CLOSE_WAIT_SECONDS is not 30 by default (${property[CLOSE_WAIT_SECONDS]:-unset})"
for public in RESTART_CORVANE CLOSE_WAIT_SECONDS; do
  grep -qw "$public" <<<"${property[SecureCustomProperties]:-}" ||
    fail "$public is not passed to the installation's server side (SecureCustomProperties: ${property[SecureCustomProperties]:-unset})"
done
in_script RemoveLogonTasks 0x200 || fail "RemoveLogonTasks does not run at commit as the system (type ${type[RemoveLogonTasks]:-none})"
before SetRemoveLogonTasksData RemoveLogonTasks || fail "RemoveLogonTasks gets no data"
in_script RemoveLogonTasksNow 0 || fail "RemoveLogonTasksNow is not deferred as the system (type ${type[RemoveLogonTasksNow]:-none})"
conditions=$(rows InstallExecuteSequence)
grep -q '^RemoveLogonTasks|.*AND NOT RollbackDisabled|' <<<"$conditions" ||
  fail "RemoveLogonTasks is not kept for an installation with rollback"
grep -q '^RemoveLogonTasksNow|.*AND RollbackDisabled|' <<<"$conditions" ||
  fail "RemoveLogonTasksNow is not kept for an installation without rollback"
for restart in RestartCorvane RestartCorvaneNow NoteRunningCorvane; do
  grep -q "^$restart|NOT REMOVE=\"ALL\" AND RESTART_CORVANE=\"1\"\|^$restart|.* AND NOT REMOVE=\"ALL\" AND RESTART_CORVANE=\"1\"" <<<"$conditions" ||
    fail "$restart may run at an uninstall, or without RESTART_CORVANE"
done
# Type 51 sets a property from a formatted value; none of the in-script
# bits (0x400, with 0x100 and 0x200), so at once, outside the script (wixl
# adds 0x800, which means nothing there).
for restart in RestartCorvane RestartCorvaneNow; do
  setter=Set${restart}Data
  [ -n "${type[$setter]:-}" ] && [ $((${type[$setter]} & 0x73F)) -eq 51 ] ||
    fail "$setter does not set a property, immediately (type ${type[$setter]:-none})"
  [ "${source[$setter]:-}" = "$restart" ] || fail "$setter sets ${source[$setter]:-nothing}, not $restart's data"
  [ "${target[$setter]:-}" = '[#corvane.exe]|[CorvaneNotedHosts]' ] ||
    fail "$restart's data is not the installed path and the noted hosts: ${target[$setter]:-none}"
  before NoteRunningCorvane "$setter" || fail "$setter does not come after NoteRunningCorvane"
  before "$setter" InstallInitialize || fail "$setter does not come before the script"
  grep -q "^$setter|.* AND NOT REMOVE=\"ALL\" AND RESTART_CORVANE=\"1\"|" <<<"$conditions" ||
    fail "$setter runs without the noting"
done
grep -q '^RestartCorvane|.*AND NOT RollbackDisabled|' <<<"$conditions" ||
  fail "RestartCorvane is not kept for an installation with rollback"
grep -q '^RestartCorvaneNow|.*AND RollbackDisabled|' <<<"$conditions" ||
  fail "RestartCorvaneNow is not kept for an installation without rollback"
for action in NoteRunningCorvane SetRestartCorvaneData SetRestartCorvaneNowData InstallInitialize RemoveExistingProducts CloseRunningCorvane RemoveFiles InstallFiles \
  RestartCorvane RestartCorvaneNow RemoveLogonTasks RemoveLogonTasksNow; do
  echo "$action: sequence ${sequence[$action]:-none}, type ${type[$action]:-standard}"
done
exit $failed
