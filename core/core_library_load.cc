#include <memory>
#include <mutex>
#include <string>

#include "bridge/worker.h"
#include "core/core_library.h"
#include "core/core_library_state.h"
#include "core/library_location.h"
#include "core/load_request.h"

namespace corvane {
namespace {

constexpr std::chrono::milliseconds kLoadTimeLimit = std::chrono::seconds(20);

module_os::NativeString ExecutablePathOf(CoreLibraryState& state) {
  std::lock_guard lock(state.seam_mutex);
  return state.executable_path_override ? *state.executable_path_override : module_os::ExecutablePath();
}

std::chrono::milliseconds LoadTimeLimitOf(CoreLibraryState& state) {
  std::lock_guard lock(state.seam_mutex);
  return state.load_time_limit_override.value_or(kLoadTimeLimit);
}

}  // namespace

void CoreLibrary::Load(const SharedReply& reply) {
  auto& state = TheCoreLibraryState();
  std::lock_guard serial(state.load_mutex);

  // A call stuck inside the loaded library keeps it loaded, and in use:
  // freeing it under the call is not an option.
  if (IsLoaded() && !UnloadWithinLimit(state)) {
    reply->Error("timeout", "DLL unload timed out");
    return;
  }

  auto request = std::make_shared<LoadRequest>(LibraryPathBeside(ExecutablePathOf(state)));
  if (!StartDetachedThread([request] { request->Run(); })) {
    reply->Error(kWorkerStartFailed, kWorkerStartFailedMessage);
    return;
  }

  // The wait holds no part of the table: meanwhile calls find it empty and
  // answer as their slots say, and the platform thread never waits for this.
  const auto outcome = request->Wait(LoadTimeLimitOf(state));
  if (!outcome) {
    reply->Error("timeout", "DLL load timed out");
    return;
  }
  if (outcome->module == nullptr) {
    reply->Error("file_not_found", module_os::ToUtf8(request->path()) +
                                       " not found. Error code: " + std::to_string(outcome->error));
    return;
  }

  {
    std::unique_lock exclusive(state.table_lock);
    state.module = outcome->module;
    state.table = ResolveEntryPoints(
        [module = outcome->module](const char* name) { return module_os::ResolveSymbol(module, name); });
  }
  reply->Success();
}

}  // namespace corvane
