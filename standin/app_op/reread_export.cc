// The one export besides the core's entry points, in every variant (also the
// one that exports none of them): a test that changes a setting while the
// library is loaded calls it afterwards (settings.h).
#include "standin/app_op/entry_point_export.h"
#include "standin/app_op/settings.h"

extern "C" APP_OP_VISIBLE void app_op_sim_reread_settings(void) {
  corvane::app_op_sim::RereadSettings();
}
