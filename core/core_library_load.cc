#include <memory>
#include <mutex>
#include <string>

#include "base/worker.h"
#include "channel/shared_reply.h"
#include "core/core_library.h"
#include "core/core_library_state.h"
#include "core/load_request.h"
#include "core/load_settings.h"

namespace corvane {
void CoreLibrary::Load(const SharedReply& reply) {
  auto& state = TheCoreLibraryState();
  std::lock_guard serial(state.load_mutex);
  const module_os::NativeString path = CoreLibraryPath();
  const auto reply_not_loaded = [&reply, &path](uint32_t error) {
    reply->Error("file_not_found",
                 module_os::ToUtf8(path) + " not found. Error code: " + std::to_string(error));
  };

  // After the process's last unload nothing loads the library again.
  if (state.closed) {
    reply_not_loaded(module_os::kShutdownInProgress);
    return;
  }

  // A call stuck inside the loaded library keeps it loaded, and in use:
  // freeing it under the call is not an option.
  if (IsLoaded() && !UnloadWithinLimit(state)) {
    reply->Error("timeout", "DLL unload timed out");
    return;
  }

  auto request = std::make_shared<LoadRequest>(path);
  if (!StartDetachedThread([request] { request->Run(); })) {
    reply->Error(kWorkerStartFailed, kWorkerStartFailedMessage);
    return;
  }

  // The wait holds no part of the table: meanwhile calls find it empty and
  // answer as their slots say, and the platform thread never waits for this.
  const auto outcome = request->Wait(LoadTimeLimit());
  if (!outcome) {
    reply->Error("timeout", "DLL load timed out");
    return;
  }
  if (outcome->module == nullptr) {
    reply_not_loaded(outcome->error);
    return;
  }

  bool stored = false;
  {
    std::unique_lock exclusive(state.table_lock);
    // Decided under the table's lock, so the last unload either finds this
    // library in the table and unloads it, or the table is never filled.
    if (!state.closed) {
      state.module = outcome->module;
      state.table = ResolveEntryPoints(
          [module = outcome->module](const char* name) { return module_os::ResolveSymbol(module, name); });
      stored = true;
    }
  }
  if (!stored) {
    module_os::ReleaseModule(outcome->module);
    reply_not_loaded(module_os::kShutdownInProgress);
    return;
  }
  reply->Success();
}

}  // namespace corvane
