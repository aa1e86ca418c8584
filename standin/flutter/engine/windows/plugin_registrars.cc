/*
 * Keeps one process-wide table from registrar handle to engine and destruction handler, while each
 * PluginRegistrars lists the handles and names it gave out. Add writes to both; the static lookups
 * need only the table, so they also work for a handle whose engine is gone. RunDestructionHandlers
 * has to run before the destructor, which erases the entries together with their handlers. Table
 * and lists have separate mutexes, and no method holds both at once.
 */
#include "engine/windows/plugin_registrars.h"

#include <cstdint>
#include <map>
#include <utility>

namespace flutter {
namespace {

struct LiveRegistrar {
  FlutterDesktopEngine* engine = nullptr;
  RegistrarDestructionHandler destruction_handler = nullptr;
};

// Every live registrar of the process, by handle.
struct RegistrarTable {
  std::mutex mutex;
  // Raised before each use, so the first handle is 1 and null is never handed out.
  uintptr_t last_id = 0;
  std::map<FlutterDesktopPluginRegistrarRef, LiveRegistrar> live;
};

RegistrarTable& Table() {
  static RegistrarTable table;
  return table;
}

}  // namespace

PluginRegistrars::~PluginRegistrars() {
  RegistrarTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  for (FlutterDesktopPluginRegistrarRef handle : handles_) {
    table.live.erase(handle);
  }
}

FlutterDesktopPluginRegistrarRef PluginRegistrars::Add(const std::string& name) {
  FlutterDesktopPluginRegistrarRef handle = nullptr;
  {
    RegistrarTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    // Only ever compared, never dereferenced.
    handle = reinterpret_cast<FlutterDesktopPluginRegistrarRef>(++table.last_id);
    table.live[handle] = LiveRegistrar{engine_, nullptr};
  }
  std::lock_guard<std::mutex> lock(mutex_);
  handles_.push_back(handle);
  names_.push_back(name);
  return handle;
}

std::vector<std::string> PluginRegistrars::Names() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return names_;
}

void PluginRegistrars::RunDestructionHandlers() {
  std::vector<FlutterDesktopPluginRegistrarRef> handles;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A copy, so that a handler may call Add without a deadlock or a broken loop.
    handles = handles_;
  }
  RegistrarTable& table = Table();
  for (FlutterDesktopPluginRegistrarRef handle : handles) {
    RegistrarDestructionHandler handler = nullptr;
    {
      std::lock_guard<std::mutex> lock(table.mutex);
      const auto found = table.live.find(handle);
      if (found != table.live.end()) {
        // Taking the handler out of the entry keeps a second run from calling it again.
        handler = std::exchange(found->second.destruction_handler, nullptr);
      }
    }
    if (handler != nullptr) {
      // No lock is held here, since a handler may look up its own registrar.
      handler(handle);
    }
  }
}

FlutterDesktopEngine* PluginRegistrars::EngineOf(FlutterDesktopPluginRegistrarRef registrar) {
  RegistrarTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  const auto found = table.live.find(registrar);
  return found == table.live.end() ? nullptr : found->second.engine;
}

void PluginRegistrars::SetDestructionHandler(FlutterDesktopPluginRegistrarRef registrar,
                                             RegistrarDestructionHandler handler) {
  RegistrarTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  const auto found = table.live.find(registrar);
  if (found != table.live.end()) {
    found->second.destruction_handler = handler;
  }
}

}  // namespace flutter
