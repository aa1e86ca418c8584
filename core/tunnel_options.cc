#include "core/tunnel_options.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "base/no_destructor.h"
#include "core/core_library.h"
#include "core/tunnel_option_entries.h"

namespace corvane {

TunnelOptionEntries& TheTunnelOptionEntries() {
  static NoDestructor<TunnelOptionEntries> entries;
  return entries.get();
}

namespace {

std::string& EntryOf(std::string_view key) {
  const auto found = std::find(kOptionKeys.begin(), kOptionKeys.end(), key);
  if (found == kOptionKeys.end()) {
    std::abort();  // every caller passes one of the fixed keys
  }
  return TheTunnelOptionEntries().last_sent[static_cast<size_t>(found - kOptionKeys.begin())];
}

}  // namespace

void TunnelOptions::SendIfChanged(OpTunnelOption set_option, std::string_view key, const std::string& text) {
  SendChanged(set_option, {{key, text}});
}

void TunnelOptions::SendChanged(OpTunnelOption set_option, const std::vector<Option>& options) {
  auto& entries = TheTunnelOptionEntries();
  std::lock_guard lock(entries.mutex);
  std::vector<const Option*> pending;
  for (const Option& option : options) {
    std::string& entry = EntryOf(option.first);
    if (entry != option.second) {
      entry = option.second;
      pending.push_back(&option);
    }
  }
  for (const Option* option : pending) {
    // The lock, or the option before this one, may have kept this thread
    // waiting behind a call stuck in the core while the process's end went
    // on beside it: once the end has begun, the core may have exited.
    if (CoreLibrary::HasEnded()) {
      return;
    }
    const std::string key(option->first);
    set_option(key.c_str(), option->second.c_str());
  }
}

std::string TunnelOptions::LastSent(std::string_view key) {
  auto& entries = TheTunnelOptionEntries();
  std::lock_guard lock(entries.mutex);
  return EntryOf(key);
}

}  // namespace corvane
