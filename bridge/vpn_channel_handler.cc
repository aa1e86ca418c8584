/*
 * Finds the called method in one table and runs the operation beside it. The arguments are copied
 * and the result becomes a shared reply before dispatch, so an operation can pass both to a worker
 * that outlives the call. Small adapters fit functions of other shapes to the table's signature
 * and decide whether they run on the calling thread or on a worker. A compile-time check keeps the
 * table in step with the list of names.
 */
#include "bridge/vpn_channel_handler.h"

#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>

#include "autostart/auto_start_task.h"
#include "base/text_conversion.h"
#include "base/worker.h"
#include "bridge/driver_operations.h"
#include "bridge/vpn_methods.h"
#include "channel/channel_arguments.h"
#include "channel/shared_reply.h"
#include "core/core_library.h"
#include "core/core_session.h"
#include "core/tunnel_options.h"

namespace corvane {
namespace {

using Operation = void (*)(const ArgumentMap& arguments, const SharedReply& reply);

void AnswerOutcome(const CoreOutcome& outcome, flutter::MethodResult<flutter::EncodableValue>& reply) {
  if (outcome.ok()) {
    reply.Success();
  } else {
    reply.Error(outcome.code, outcome.message);
  }
}

// An operation that reads no arguments.
template <void (*Run)(const SharedReply&)>
void ReplyOnly(const ArgumentMap&, const SharedReply& reply) {
  Run(reply);
}

// An operation on a worker of its own, with its own copy of the map.
template <void (*Run)(const ArgumentMap&, const SharedReply&)>
void OnWorkerWithMap(const ArgumentMap& arguments, const SharedReply& reply) {
  // Captures copies because both references point to locals of VpnChannelHandler, which may return
  // before the worker runs.
  StartWorker(reply, [arguments, reply] { Run(arguments, reply); });
}

void Access(const ArgumentMap&, const SharedReply& reply) {
  // Load can wait for another load, for calls inside the library and for the load's own time
  // limit, so it must stay off the platform thread.
  StartWorker(reply, [reply] { CoreLibrary::Load(reply); });
}

// The refresh and Initialize run side by side in no fixed order. StartDetachedThread is used
// rather than StartWorker because StartWorker would answer a failed start on the reply that
// Initialize is given.
void Init(const ArgumentMap& arguments, const SharedReply& reply) {
  // Every "init" refreshes the logon task, also one the session then refuses;
  // nothing the refresh does reaches this call's answer.
  StartDetachedThread([arguments] { AutoStartTask::RefreshOnInit(arguments); });
  CoreSession::Initialize(arguments, reply);
}

void TunnelExit(const ArgumentMap&, const SharedReply& reply) {
  StartWorker(reply, [reply] { AnswerOutcome(CoreSession::Exit(), *reply); });
}

void Off(const ArgumentMap&, const SharedReply& reply) {
  StartWorker(reply, [reply] { AnswerOutcome(CoreSession::SwitchOff(), *reply); });
}

void IsAutoStartEnabled(const ArgumentMap& arguments, const SharedReply& reply) {
  // The name is read and converted before the worker starts, so the capture owns its text. A
  // missing or non-string taskName reaches QueryEnabled as an empty name.
  StartWorker(reply, [task_name = Utf8ToWide(ReadStringArgument(arguments, "taskName")), reply] {
    reply->Success(flutter::EncodableValue(AutoStartTask::QueryEnabled(task_name)));
  });
}

struct MethodRow {
  std::string_view method;
  Operation operation;
};

// Matched in order, as whole case-sensitive names.
constexpr MethodRow kMethods[] = {
    {vpn_methods::kAccess, Access},
    {vpn_methods::kInit, Init},
    {vpn_methods::kInstallDriver, ReplyOnly<InstallDriver>},
    {vpn_methods::kTunnelProperty, TunnelProperty},
    {vpn_methods::kTunnelExit, TunnelExit},
    {vpn_methods::kOn, CoreSession::SwitchOn},
    {vpn_methods::kOff, Off},
    {vpn_methods::kSetHive, OnWorkerWithMap<SetHive>},
    {vpn_methods::kSetToken, OnWorkerWithMap<SetToken>},
    {vpn_methods::kSetForceRouting, OnWorkerWithMap<SetForceRouting>},
    {vpn_methods::kSetRules, OnWorkerWithMap<SetRules>},
    {vpn_methods::kSetProcessRules, OnWorkerWithMap<SetProcessRules>},
    {vpn_methods::kGetDeviceId, ReplyOnly<GetDeviceId>},
    {vpn_methods::kGetTunnelVersion, ReplyOnly<GetTunnelVersion>},
    {vpn_methods::kDetectVm, DetectVm},
    {vpn_methods::kRepairNetwork, ReplyOnly<RepairNetwork>},
    {vpn_methods::kUninstallDriver, ReplyOnly<UninstallDriver>},
    {vpn_methods::kIsAutoStartEnabled, IsAutoStartEnabled},
    {vpn_methods::kSetAutoStart, OnWorkerWithMap<AutoStartTask::SetAutoStart>},
};

// A method name the Dart side sends that no row answers, or a row under a
// name it never sends, stops the build.
constexpr bool RowsAreTheMethodNames() {
  // Equal sizes are settled first, so the loop can index both arrays with one bound.
  if (std::size(kMethods) != std::size(vpn_methods::kAll)) {
    return false;
  }
  for (size_t i = 0; i < std::size(kMethods); ++i) {
    // Order counts too: with the rows for "on" and "off" swapped, index 5 would compare "off" with
    // "on" and the build would stop. Only names are compared, so pairing each with the right
    // operation is left to whoever edits the table.
    if (kMethods[i].method != vpn_methods::kAll[i]) {
      return false;
    }
  }
  return true;
}
static_assert(RowsAreTheMethodNames());

}  // namespace

void VpnChannelHandler(const flutter::MethodCall<flutter::EncodableValue>& call,
                       std::unique_ptr<flutter::MethodResult<flutter::EncodableValue>> result) {
  const ArgumentMap arguments = CopyArgumentMap(call.arguments());
  // Takes over the result, so from here on the call can be answered only through reply and its
  // copies.
  const SharedReply reply(std::move(result));
  for (const MethodRow& row : kMethods) {
    if (row.method == call.method_name()) {
      row.operation(arguments, reply);
      return;
    }
  }
  reply->NotImplemented();
}

}  // namespace corvane
