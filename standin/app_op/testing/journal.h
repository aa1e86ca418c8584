// Reading the simulated core's journal in tests (the line format is described
// in standin/app_op/journal_writer.h). Header-only, standard library only.
//
//   ScopedEnvironment journal("APP_OP_SIM_JOURNAL", path);   // your own helper,
//   RereadLoadedSettings();      // if a copy is loaded (testing/reread_settings.h)
//   ... drive the host ...
//   ASSERT_TRUE(WaitForJournal(path, [](const auto& lines) {
//     return CountJournalLines(lines, "return", "op_tunnel_on") == 1;
//   }, std::chrono::seconds(20)));
#ifndef CORVANE_STANDIN_APP_OP_TESTING_JOURNAL_H_
#define CORVANE_STANDIN_APP_OP_TESTING_JOURNAL_H_

#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace corvane::app_op_sim {

struct JournalLine {
  int64_t ns = -1;  // -1 when the time field is not a number
  std::string kind;
  std::string name;
  // Unescaped. On return lines of int and text entry points the result is last.
  std::vector<std::string> args;
};

inline std::string UnescapeJournalField(std::string_view field) {
  std::string text;
  text.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      text += field[i];
      continue;
    }
    switch (field[++i]) {
      case '\\':
        text += '\\';
        break;
      case 't':
        text += '\t';
        break;
      case 'n':
        text += '\n';
        break;
      case 'r':
        text += '\r';
        break;
      default:
        // Not one the writer makes: keep both bytes.
        text += '\\';
        text += field[i];
    }
  }
  return text;
}

inline JournalLine ParseJournalLine(std::string_view line) {
  std::vector<std::string> fields;
  for (;;) {
    const size_t tab = line.find('\t');
    fields.push_back(UnescapeJournalField(line.substr(0, tab)));
    if (tab == std::string_view::npos) {
      break;
    }
    line.remove_prefix(tab + 1);
  }
  JournalLine parsed;
  const std::string& time = fields[0];
  int64_t ns = 0;
  const auto [end, error] = std::from_chars(time.data(), time.data() + time.size(), ns);
  if (!time.empty() && error == std::errc() && end == time.data() + time.size()) {
    parsed.ns = ns;
  }
  if (fields.size() > 1) {
    parsed.kind = std::move(fields[1]);
  }
  if (fields.size() > 2) {
    parsed.name = std::move(fields[2]);
    parsed.args.assign(std::make_move_iterator(fields.begin() + 3),
                       std::make_move_iterator(fields.end()));
  }
  return parsed;
}

// Every complete line of the journal, in file order; nothing when there is no
// file. A last line still lacking its line feed is left for the next read.
inline std::vector<JournalLine> ReadJournal(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return {};
  }
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<JournalLine> lines;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(ParseJournalLine(std::string_view(text).substr(start, end - start)));
    start = end + 1;
  }
  return lines;
}

inline size_t CountJournalLines(const std::vector<JournalLine>& lines, std::string_view kind,
                                std::string_view name) {
  size_t count = 0;
  for (const JournalLine& line : lines) {
    if (line.kind == kind && line.name == name) {
      ++count;
    }
  }
  return count;
}

// Reads the journal again and again until the predicate holds for its lines or
// the time is up. True when it held; the lines of the last read go to `last`.
inline bool WaitForJournal(const std::filesystem::path& path,
                           const std::function<bool(const std::vector<JournalLine>&)>& predicate,
                           std::chrono::milliseconds timeout,
                           std::vector<JournalLine>* last = nullptr) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::vector<JournalLine> lines = ReadJournal(path);
    const bool held = predicate(lines);
    if (last != nullptr) {
      *last = std::move(lines);
    }
    if (held) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace corvane::app_op_sim

#endif  // CORVANE_STANDIN_APP_OP_TESTING_JOURNAL_H_
