// The process-wide entries behind TunnelOptions: the text last passed for
// each option key. Only this folder includes it, and the tests' reset of the
// process-wide state.
#ifndef CORVANE_CORE_TUNNEL_OPTION_ENTRIES_H_
#define CORVANE_CORE_TUNNEL_OPTION_ENTRIES_H_

#include <array>
#include <mutex>
#include <string>
#include <string_view>

namespace corvane {

inline constexpr std::array<std::string_view, 17> kOptionKeys = {
    "ForceRouting", "HiveIP", "HivePort", "Hive",    "DNSProtocol", "LinkupLimit",
    "LinkdownLimit", "IPv6",  "App",      "UID",     "Token",       "Device",
    "Version",       "DomainRules", "ProcessRules", "TLSMode", "DNSMode"};

// A single space, not the empty text: a first empty value is passed.
inline constexpr char kOptionStartText[] = " ";

struct TunnelOptionEntries {
  std::mutex mutex;
  std::array<std::string, kOptionKeys.size()> last_sent;

  TunnelOptionEntries() { last_sent.fill(kOptionStartText); }
};

TunnelOptionEntries& TheTunnelOptionEntries();

}  // namespace corvane

#endif  // CORVANE_CORE_TUNNEL_OPTION_ENTRIES_H_
