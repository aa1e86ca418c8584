// The five option methods of the VPN channel. Each runs on its own worker
// with its copy of the call's arguments and answers exactly once.
#ifndef CORVANE_CORE_OPTION_SETTERS_H_
#define CORVANE_CORE_OPTION_SETTERS_H_

#include "channel/channel_arguments.h"
#include "channel/shared_reply.h"

namespace corvane {

void SetForceRouting(const ArgumentMap& arguments, const SharedReply& reply);
void SetHive(const ArgumentMap& arguments, const SharedReply& reply);
void SetToken(const ArgumentMap& arguments, const SharedReply& reply);
void SetRules(const ArgumentMap& arguments, const SharedReply& reply);
void SetProcessRules(const ArgumentMap& arguments, const SharedReply& reply);

}  // namespace corvane

#endif  // CORVANE_CORE_OPTION_SETTERS_H_
