/*
 * Each operation looks up its entry point in the core library's table and turns what the core
 * returns into one channel reply. Operations that may take long go through CallOnWorker, which
 * tests the slot, starts a worker and tests again there under a hold that keeps the library
 * loaded. The two quick reads take a non-blocking hold on the calling thread instead, and let go
 * of it before a successful reply.
 */
#include "bridge/driver_operations.h"

#include <optional>
#include <string>
#include <utility>

#include "channel/shared_reply.h"
#include "core/core_library.h"

namespace corvane {
namespace {

constexpr char kSymbolNotFound[] = "symbol_not_found";

template <typename Fn>
using Slot = Fn EntryPoints::*;

// Tests the slot on the platform thread, then calls it on a worker that holds
// the table from its own slot test through the call: a reload in between
// finds the worker either done or answering as if the slot were empty.
template <typename Fn, typename Call>
void CallOnWorker(Slot<Fn> slot, const char* missing, const SharedReply& reply, Call call) {
  // TryAcquire does not wait: while the table is held or awaited exclusively it gives an empty
  // one, so the caller gets the error at once instead of blocking. This hold ends with the
  // condition, before the worker starts.
  if (CoreLibrary::TryAcquire().entry_points().*slot == nullptr) {
    reply->Error(kSymbolNotFound, missing);
    return;
  }
  StartWorker(reply, [slot, missing, reply, call = std::move(call)] {
    // Acquire may wait for a load or unload to let go of the table, which a worker can afford and
    // the platform thread cannot. Once the last unload has begun it yields empty slots, so the
    // test below is needed again.
    const auto hold = CoreLibrary::Acquire();
    const Fn entry_point = hold.entry_points().*slot;
    if (entry_point == nullptr) {
      reply->Error(kSymbolNotFound, missing);
      return;
    }
    call(entry_point, *reply);
  });
}

void AnswerInteger(int32_t value, flutter::MethodResult<flutter::EncodableValue>& reply) {
  reply.Success(flutter::EncodableValue(value));
}

}  // namespace

void InstallDriver(const SharedReply& reply) {
  CallOnWorker<OpInstallDriver>(&EntryPoints::op_install_driver, "Failed to lookup InstallDriver", reply,
                                [](OpInstallDriver install, auto& result) { AnswerInteger(install(), result); });
}

void UninstallDriver(const SharedReply& reply) {
  CallOnWorker<OpUninstallDriver>(
      &EntryPoints::op_uninstall_driver, "Failed to lookup UninstallDriver", reply,
      [](OpUninstallDriver uninstall, auto& result) { AnswerInteger(uninstall(), result); });
}

void RepairNetwork(const SharedReply& reply) {
  CallOnWorker<OpRepairNetwork>(&EntryPoints::op_repair_network, "Failed to lookup RepairNetwork", reply,
                                [](OpRepairNetwork repair, auto& result) {
                                  repair();
                                  result.Success();
                                });
}

void DetectVm(const ArgumentMap& arguments, const SharedReply& reply) {
  // The text travels in the worker's capture; reading it first has no effect
  // an answer could show.
  CallOnWorker<OpDetectVm>(&EntryPoints::op_detect_vm, "Failed to lookup DetectVM", reply,
                           [fields = ReadStringArgument(arguments, "fields")](OpDetectVm detect, auto& result) {
                             AnswerInteger(detect(fields.c_str()), result);
                           });
}

void GetDeviceId(const SharedReply& reply) {
  CallOnWorker<OpDeviceId>(&EntryPoints::op_device_id, "Failed to lookup GetDeviceID", reply,
                           [](OpDeviceId device_id, auto& result) {
                             // CallOnWorker's hold is still in force here, so the library cannot
                             // be freed before its text is copied into the reply.
                             const char* text = device_id();
                             if (text == nullptr) {
                               result.Error("device_id_not_found", "Device ID not found");
                               return;
                             }
                             result.Success(flutter::EncodableValue(std::string(text)));
                           });
}

void TunnelProperty(const ArgumentMap& arguments, const SharedReply& reply) {
  // Stays empty when the library returns null, so that case is answered as a successful empty
  // string, not as an error.
  std::string value;
  {
    const auto hold = CoreLibrary::TryAcquire();
    const OpTunnelProperty property = hold.entry_points().op_tunnel_property;
    if (property == nullptr) {
      reply->Error(kSymbolNotFound, "Failed to lookup TunnelProperty");
      return;
    }
    const std::string key = ReadStringArgument(arguments, "key");
    // The text belongs to the library: copy it before the hold ends.
    if (const char* text = property(key.c_str())) {
      value = text;
    }
  }
  reply->Success(flutter::EncodableValue(std::move(value)));
}

void GetTunnelVersion(const SharedReply& reply) {
  // Optional keeps null apart from empty text: "" is answered as a successful empty version, while
  // null becomes version_not_found.
  std::optional<std::string> version;
  {
    const auto hold = CoreLibrary::TryAcquire();
    const OpVersion get_version = hold.entry_points().op_version;
    if (get_version == nullptr) {
      reply->Error(kSymbolNotFound, "Failed to lookup TunnelVersion");
      return;
    }
    if (const char* text = get_version()) {
      version = text;
    }
  }
  if (!version) {
    reply->Error("version_not_found", "Tunnel version not found");
    return;
  }
  reply->Success(flutter::EncodableValue(std::move(*version)));
}

}  // namespace corvane
