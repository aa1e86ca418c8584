#include "core/tunnel_options.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>

#include "bridge/no_destructor.h"

namespace corvane {
namespace {

constexpr std::array<std::string_view, 17> kOptionKeys = {
    "ForceRouting", "HiveIP", "HivePort", "Hive",    "DNSProtocol", "LinkupLimit",
    "LinkdownLimit", "IPv6",  "App",      "UID",     "Token",       "Device",
    "Version",       "DomainRules", "ProcessRules", "TLSMode", "DNSMode"};

// A single space, not the empty text: a first empty value is passed.
constexpr char kStartText[] = " ";

struct Entries {
  std::mutex mutex;
  std::array<std::string, kOptionKeys.size()> last_sent;

  Entries() { last_sent.fill(kStartText); }
};

Entries& TheEntries() {
  static NoDestructor<Entries> entries;
  return entries.get();
}

std::string& EntryOf(std::string_view key) {
  const auto found = std::find(kOptionKeys.begin(), kOptionKeys.end(), key);
  if (found == kOptionKeys.end()) {
    std::abort();  // every caller passes one of the fixed keys
  }
  return TheEntries().last_sent[static_cast<size_t>(found - kOptionKeys.begin())];
}

}  // namespace

void TunnelOptions::SendIfChanged(OpTunnelOption set_option, std::string_view key, const std::string& text) {
  SendChanged(set_option, {{key, text}});
}

void TunnelOptions::SendChanged(OpTunnelOption set_option, const std::vector<Option>& options) {
  auto& entries = TheEntries();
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
    const std::string key(option->first);
    set_option(key.c_str(), option->second.c_str());
  }
}

std::string TunnelOptions::LastSent(std::string_view key) {
  auto& entries = TheEntries();
  std::lock_guard lock(entries.mutex);
  return EntryOf(key);
}

void TunnelOptions::ResetForTesting() {
  auto& entries = TheEntries();
  std::lock_guard lock(entries.mutex);
  entries.last_sent.fill(kStartText);
}

}  // namespace corvane
