#include "standin/app_op/answer_texts.h"

#include <mutex>
#include <set>

namespace corvane::app_op_sim {

const char* KeepAnswerText(std::string text) {
  // A node-based set: inserting never moves the texts already handed out.
  // Distinct answers are few (property values, overrides), so it stays small.
  static std::mutex mutex;
  static std::set<std::string> texts;
  std::lock_guard lock(mutex);
  return texts.insert(std::move(text)).first->c_str();
}

}  // namespace corvane::app_op_sim
