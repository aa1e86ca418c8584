#include "installer/host_close.h"

#include <algorithm>

namespace corvane {
namespace {

bool Holds(const std::vector<RunningHost>& hosts, const RunningHost& host) {
  return std::find(hosts.begin(), hosts.end(), host) != hosts.end();
}

}  // namespace

CloseResult CloseRunningHosts(HostProcesses& hosts, std::chrono::milliseconds patience) {
  CloseResult result;
  result.found = hosts.Find();
  if (result.found.empty()) {
    return result;
  }
  std::vector<RunningHost> awaited;
  for (AskedHost& asked : hosts.Ask(result.found)) {
    switch (asked.outcome) {
      case AskOutcome::kAsked:
        awaited.push_back(asked.host);
        break;
      case AskOutcome::kEndedBeforeAsked:
        result.ended_before_asked.push_back(asked.host);
        break;
      case AskOutcome::kCannotAsk:
        (asked.host.elevated ? result.cannot_ask : result.unasked).push_back(std::move(asked));
        break;
    }
  }
  if (!result.cannot_ask.empty()) {
    result.outcome = CloseOutcome::kCannotAsk;
    return result;
  }
  std::vector<RunningHost> to_force;
  if (!awaited.empty()) {
    for (RunningHost& host : hosts.WaitForEnd(awaited, patience)) {
      (host.elevated ? result.still_running : to_force).push_back(std::move(host));
    }
  }
  if (!result.still_running.empty()) {
    result.outcome = CloseOutcome::kStillRunning;
    return result;
  }
  for (const AskedHost& unasked : result.unasked) {
    to_force.push_back(unasked.host);
  }
  if (!to_force.empty()) {
    result.still_running = hosts.EndByForce(to_force);
    for (const RunningHost& host : to_force) {
      if (!Holds(result.still_running, host)) {
        result.ended_by_force.push_back(host);
      }
    }
  }
  result.outcome = result.still_running.empty() ? CloseOutcome::kEnded : CloseOutcome::kStillRunning;
  return result;
}

}  // namespace corvane
