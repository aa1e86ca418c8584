#include "tests/support/task_scheduler_seams.h"

#include <mutex>

#include "autostart/system_seams.h"
#include "base/no_destructor.h"

namespace corvane {
namespace {

struct Seams {
  std::mutex mutex;
  std::shared_ptr<standin::TaskSchedulerModel> model;
};

Seams& TheSeams() {
  static NoDestructor<Seams> seams;
  return seams.get();
}

std::shared_ptr<standin::TaskSchedulerModel> CurrentModel() {
  auto& seams = TheSeams();
  std::lock_guard lock(seams.mutex);
  return seams.model;
}

}  // namespace

HRESULT CreateTaskService(ITaskService** service) {
  const auto model = CurrentModel();
  if (model == nullptr) {
    if (service != nullptr) {
      *service = nullptr;
    }
    return REGDB_E_CLASSNOTREG;
  }
  return model->CreateService(service);
}

BOOL LookUpAccountOfSid(PSID sid, LPWSTR name, LPDWORD name_size, LPWSTR domain,
                        LPDWORD domain_size, PSID_NAME_USE use) {
  const auto model = CurrentModel();
  if (model == nullptr) {
    SetLastError(ERROR_NONE_MAPPED);
    return FALSE;
  }
  return model->LookupAccountSid(sid, name, name_size, domain, domain_size, use);
}

namespace testing {

void UseTaskSchedulerModel(std::shared_ptr<standin::TaskSchedulerModel> model) {
  auto& seams = TheSeams();
  std::lock_guard lock(seams.mutex);
  seams.model = std::move(model);
}

}  // namespace testing
}  // namespace corvane
