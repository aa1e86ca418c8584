/*
 * Turns each option method's arguments into core options and answers the call. The public setters
 * only supply rows of names; SetOptions takes a hold on the core library, reads the texts and
 * gives them to TunnelOptions, which passes on those that changed.
 */
#include "core/option_setters.h"

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "core/core_library.h"
#include "core/tunnel_options.h"

namespace corvane {
namespace {

// (argument key, core option key), in the order the options are passed.
using OptionRow = std::pair<std::string_view, std::string_view>;

void SetOptions(const ArgumentMap& arguments, const SharedReply& reply, std::initializer_list<OptionRow> rows) {
  {
    // The hold must last until SendChanged returns, since the function pointer comes from the
    // entry-point table, which may be cleared once no hold is left.
    const auto hold = CoreLibrary::Acquire();
    const OpTunnelOption set_option = hold.entry_points().op_tunnel_option;
    if (set_option == nullptr) {
      reply->Error("symbol_not_found", "Failed to lookup TunnelOption symbols");
      return;
    }
    std::vector<TunnelOptions::Option> options;
    options.reserve(rows.size());
    // Row order becomes the order in which changed options reach the core.
    for (const auto& [argument, key] : rows) {
      options.emplace_back(key, ReadStringArgument(arguments, argument));
    }
    TunnelOptions::SendChanged(set_option, options);
  }
  // Sent after the block has ended the hold, so answering does not delay an unload. Success is
  // also the answer when no text had changed and nothing was passed.
  reply->Success();
}

}  // namespace

void SetForceRouting(const ArgumentMap& arguments, const SharedReply& reply) {
  SetOptions(arguments, reply, {{"state", "ForceRouting"}});
}

void SetHive(const ArgumentMap& arguments, const SharedReply& reply) {
  // The left name is looked up in the call's arguments, the right one goes to the core:
  // "uploadSpeedLimit" is passed as "LinkupLimit".
  SetOptions(arguments, reply,
             {{"ip", "HiveIP"},
              {"port", "HivePort"},
              {"hive", "Hive"},
              {"dnsProtocol", "DNSProtocol"},
              {"uploadSpeedLimit", "LinkupLimit"},
              {"downloadSpeedLimit", "LinkdownLimit"},
              {"ipv6Enable", "IPv6"}});
}

void SetToken(const ArgumentMap& arguments, const SharedReply& reply) {
  SetOptions(arguments, reply,
             {{"app", "App"}, {"uid", "UID"}, {"token", "Token"}, {"device", "Device"}, {"version", "Version"}});
}

void SetRules(const ArgumentMap& arguments, const SharedReply& reply) {
  SetOptions(arguments, reply, {{"rules", "DomainRules"}});
}

void SetProcessRules(const ArgumentMap& arguments, const SharedReply& reply) {
  SetOptions(arguments, reply, {{"processRules", "ProcessRules"}});
}

}  // namespace corvane
