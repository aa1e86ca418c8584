/*
 * Connects each principal property to its field in data_ through the shared get and put helpers,
 * which ask the model first and touch the field only when Enter succeeds. No setter checks its
 * value or adjusts another field: setting a group leaves the user id and the logon type as they
 * were.
 */
#include "standin/task_scheduler/principal_object.h"

#include "standin/task_scheduler/model_property.h"

namespace corvane::standin {

HRESULT PrincipalObject::put_UserId(BSTR user) {
  return PutText(model(), ModelCall::kPutUserId, data_.user_id, user);
}

HRESULT PrincipalObject::get_LogonType(TASK_LOGON_TYPE* logon) {
  return GetValue(model(), ModelCall::kGetLogonType, data_.logon_type, logon);
}

HRESULT PrincipalObject::put_LogonType(TASK_LOGON_TYPE logon) {
  return PutValue(model(), ModelCall::kPutLogonType, data_.logon_type, logon);
}

HRESULT PrincipalObject::get_GroupId(BSTR* group) {
  // After a null or empty group was put, this succeeds with a null BSTR, so success alone does not
  // mean there is a group.
  return GetText(model(), ModelCall::kGetGroupId, data_.group_id, group);
}

HRESULT PrincipalObject::put_GroupId(BSTR group) {
  return PutText(model(), ModelCall::kPutGroupId, data_.group_id, group);
}

HRESULT PrincipalObject::get_RunLevel(TASK_RUNLEVEL_TYPE* level) {
  return GetValue(model(), ModelCall::kGetRunLevel, data_.run_level, level);
}

HRESULT PrincipalObject::put_RunLevel(TASK_RUNLEVEL_TYPE level) {
  return PutValue(model(), ModelCall::kPutRunLevel, data_.run_level, level);
}

}  // namespace corvane::standin
