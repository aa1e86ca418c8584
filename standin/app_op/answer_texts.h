// Texts the library hands back to its caller. The caller copies them at once
// and never frees them, so each distinct text is kept for the lifetime of the
// library and its address never changes.
#ifndef CORVANE_STANDIN_APP_OP_ANSWER_TEXTS_H_
#define CORVANE_STANDIN_APP_OP_ANSWER_TEXTS_H_

#include <string>

namespace corvane::app_op_sim {

const char* KeepAnswerText(std::string text);

}  // namespace corvane::app_op_sim

#endif  // CORVANE_STANDIN_APP_OP_ANSWER_TEXTS_H_
