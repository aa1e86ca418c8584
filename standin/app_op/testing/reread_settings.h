// Telling the simulated core that a setting changed. A loaded copy reads its
// settings only at load and when told (standin/app_op/settings.h); the
// environment helpers of the tests tell it after every change of an
// APP_OP_SIM_ variable, so a test that changes one needs nothing more.
#ifndef CORVANE_STANDIN_APP_OP_TESTING_REREAD_SETTINGS_H_
#define CORVANE_STANDIN_APP_OP_TESTING_REREAD_SETTINGS_H_

#include <string_view>

namespace corvane::app_op_sim {

// True for the variables the simulated core reads.
bool IsSimSetting(std::string_view variable);

// Makes every copy of the simulated core loaded in this process read its
// settings again; nothing when none is loaded. A copy still loading (inside
// the loader) is waited for: its settings are read at the end of the load.
void RereadLoadedSettings();

}  // namespace corvane::app_op_sim

#endif  // CORVANE_STANDIN_APP_OP_TESTING_REREAD_SETTINGS_H_
