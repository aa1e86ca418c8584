// The journal: a text file that records every call into the simulated core, so
// that tests of the host can see what it called, in which order, when and with
// what. Written only while APP_OP_SIM_JOURNAL names a file (settings.h says
// when it is read); nothing else of the library ever writes to a file, the
// standard output or the standard error.
//
// One line per event, fields separated by a single TAB, ended by "\n":
//
//   <ns> <kind> <name> [<argument>...] [<result>]
//
//   ns        std::chrono::steady_clock::now().time_since_epoch() in
//             nanoseconds, read under the journal lock, so the lines of the
//             file are in time order and comparable with the host's own
//             readings of that clock.
//   kind      "call" when an entry point is entered; "return" when it returns;
//             "load" once the library has loaded (after any load delay);
//             "unload" when it is unloaded (or the process ends).
//   name      the entry point ("op_tunnel_on"); for load and unload the variant
//             of the library ("app-op", "noexports", "subset", "slowload").
//   argument  the entry point's arguments in order, on both the call and the
//             return line. A null pointer is written as "null". The value of
//             the options "Token" and "UID" is never written: its field reads
//             "<N bytes>", N being its length in bytes.
//   result    return lines of entry points that answer an int or a text end
//             with one more field: the decimal int, the text, or "null" for a
//             null pointer. Return lines of the others end after the arguments.
//
// Fields are escaped: backslash as "\\", TAB as "\t", line feed as "\n",
// carriage return as "\r"; every other byte stands as it is.
#ifndef CORVANE_STANDIN_APP_OP_JOURNAL_WRITER_H_
#define CORVANE_STANDIN_APP_OP_JOURNAL_WRITER_H_

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::app_op_sim {

enum class JournalWait {
  kUntilFree,
  // At process end a thread that was stopped while holding the journal lock
  // never lets it go; a bounded wait then drops the line instead of hanging.
  kBounded,
};

std::string EscapeJournalField(std::string_view field);

// Appends one line to `journal` (opening and closing the file for it); does
// nothing when there is no journal.
void AppendJournalLine(const std::optional<std::filesystem::path>& journal, std::string_view kind,
                       std::string_view name,
                       const std::vector<std::string>& fields,
                       JournalWait wait = JournalWait::kUntilFree);

}  // namespace corvane::app_op_sim

#endif  // CORVANE_STANDIN_APP_OP_JOURNAL_WRITER_H_
