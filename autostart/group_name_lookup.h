// The account name of a group, which is how the Task Scheduler reads a
// principal's group back.
#ifndef CORVANE_AUTOSTART_GROUP_NAME_LOOKUP_H_
#define CORVANE_AUTOSTART_GROUP_NAME_LOOKUP_H_

#include <string>

namespace corvane {

// Replaces `name` with the account name of `sid` (domain dropped); leaves it
// unchanged when the SID cannot be resolved.
void ResolveGroupName(const std::wstring& sid, std::wstring& name);

}  // namespace corvane

#endif  // CORVANE_AUTOSTART_GROUP_NAME_LOOKUP_H_
