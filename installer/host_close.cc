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
  std::vector<RunningHost> not_ended;
  if (!awaited.empty()) {
    not_ended = hosts.WaitForEnd(awaited, patience);
  }
  if (std::any_of(not_ended.begin(), not_ended.end(), [](const RunningHost& host) { return host.elevated; })) {
    result.still_running = std::move(not_ended);
    result.outcome = CloseOutcome::kStillRunning;
    return result;
  }
  for (const AskedHost& unasked : result.unasked) {
    not_ended.push_back(unasked.host);
  }
  std::vector<RunningHost> to_force;
  for (RunningHost& host : not_ended) {
    (host.endable_by_force ? to_force : result.not_endable).push_back(std::move(host));
  }
  result.still_running = result.not_endable;
  if (!to_force.empty()) {
    const std::vector<RunningHost> survivors = hosts.EndByForce(to_force);
    for (const RunningHost& host : to_force) {
      (Holds(survivors, host) ? result.still_running : result.ended_by_force).push_back(host);
    }
  }
  result.outcome = result.still_running.empty() ? CloseOutcome::kEnded : CloseOutcome::kStillRunning;
  return result;
}

}  // namespace corvane
