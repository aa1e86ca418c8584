// The text last passed to the core for each of its seventeen option keys. An
// option reaches the core only when its text changed, so the entries must
// always equal what the core last received: reading, comparing, storing and
// passing are done under one lock and never interleave between setters.
#ifndef CORVANE_CORE_TUNNEL_OPTIONS_H_
#define CORVANE_CORE_TUNNEL_OPTIONS_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/entry_points.h"

namespace corvane {

class TunnelOptions {
 public:
  using Option = std::pair<std::string_view, std::string>;  // core key, text

  // Passes `text` under `key` unless it equals the entry, and records it.
  // `set_option` is the caller's held op_tunnel_option slot, not null.
  static void SendIfChanged(OpTunnelOption set_option, std::string_view key, const std::string& text);

  // The same for several options, as one step: stores every changed text,
  // then passes the changed ones in the order given, none once the
  // process's end has begun.
  static void SendChanged(OpTunnelOption set_option, const std::vector<Option>& options);

  // The entry of a key; every entry starts as a single space.
  static std::string LastSent(std::string_view key);
};

}  // namespace corvane

#endif  // CORVANE_CORE_TUNNEL_OPTIONS_H_
