#include "tests/support/core_model.h"

#include <fstream>
#include <iterator>
#include <string_view>

namespace corvane::testing {
namespace {

bool IsSwitchOn(const std::string& name) {
  return name == "op_tunnel_on" || name == "op_proxy_on";
}

bool IsSwitchOff(const std::string& name) {
  return name == "op_tunnel_off" || name == "op_proxy_off";
}

const char* NameOf(CoreModel::Switched switched) {
  switch (switched) {
    case CoreModel::Switched::kTunnel:
      return "tunnel on";
    case CoreModel::Switched::kProxy:
      return "proxy on";
    case CoreModel::Switched::kOff:
      break;
  }
  return "off";
}

}  // namespace

void CoreModel::Violation(const app_op_sim::JournalLine& line, const std::string& what) {
  violations_.push_back("journal line " + std::to_string(line_number_) + " (" + line.kind + " " + line.name +
                        "): " + what);
}

std::vector<std::string> CoreModel::violations() const {
  std::vector<std::string> all = violations_;
  if (line_number_ == 0) {
    all.push_back("no journal line seen: the core was never watched");
  }
  return all;
}

void CoreModel::ExpectHostState(Switched host, const std::string& where) {
  if (!loaded_) {
    violations_.push_back(where + ": the host holds a state, the core is not loaded");
  } else if (host != switched_) {
    violations_.push_back(where + ": the host believes " + NameOf(host) + ", the core is " + NameOf(switched_));
  }
}

void CoreModel::ExpectCallsAtLeast(size_t calls, const std::string& where) {
  if (calls_ < calls) {
    violations_.push_back(where + ": the journal shows " + std::to_string(calls_) + " calls, the host made at least " +
                          std::to_string(calls));
  }
}

void CoreModel::Feed(const app_op_sim::JournalLine& line) {
  ++line_number_;
  if (line.kind == "load") {
    if (loaded_) {
      Violation(line, "loaded while loaded");
    }
    loaded_ = true;
    used_ = exited_ = false;
    called_after_exit_.clear();
    switched_ = Switched::kOff;
    return;
  }
  if (line.kind == "unload") {
    if (!loaded_) {
      Violation(line, "freed while not loaded");
    }
    if (inside_ != 0) {
      Violation(line, "freed with " + std::to_string(inside_) + " calls inside");
    }
    if (used_ && !exited_) {
      Violation(line, "freed without op_tunnel_exit");
    } else if (!called_after_exit_.empty()) {
      Violation(line, called_after_exit_ + " called after op_tunnel_exit, before the free");
    }
    loaded_ = false;
    return;
  }
  if (line.kind == "call") {
    if (!loaded_) {
      Violation(line, "called with no library loaded");
    }
    used_ = true;
    ++calls_;
    if (exited_ && called_after_exit_.empty() && line.name != "op_tunnel_exit") {
      called_after_exit_ = line.name;
    }
    ++inside_;
    ++calls_inside_[line.name];
    if (line.name == "op_tunnel_init" && ++initialisations_ > 1) {
      Violation(line, "initialised a second time");
    }
    if (IsSwitchOn(line.name)) {
      if (switched_ != Switched::kOff) {
        Violation(line, "switched on while on");
      }
      if (switching_on_ > 0 || switching_off_ > 0) {
        Violation(line, "switched on while another switch is under way");
      }
      ++switching_on_;
    } else if (IsSwitchOff(line.name)) {
      if (switched_ == Switched::kOff) {
        Violation(line, "switched off while off");
      } else if ((line.name == "op_proxy_off") != (switched_ == Switched::kProxy)) {
        Violation(line, "switched off what was not switched on");
      }
      if (switching_off_ > 0) {
        Violation(line, "switched off while another switch-off is under way");
      }
      ++switching_off_;
    }
    return;
  }
  if (line.kind == "return") {
    if (calls_inside_[line.name] == 0) {
      Violation(line, "returned without a call");
      return;
    }
    --calls_inside_[line.name];
    --inside_;
    if (line.name == "op_proxy_on") {
      --switching_on_;
      switched_ = Switched::kProxy;
    } else if (line.name == "op_tunnel_on") {
      --switching_on_;
      // The result is the last field of the return line: 0 means up.
      if (!line.args.empty() && line.args.back() == "0") {
        switched_ = Switched::kTunnel;
      }
    } else if (IsSwitchOff(line.name)) {
      --switching_off_;
      switched_ = Switched::kOff;
    } else if (line.name == "op_tunnel_exit") {
      exited_ = true;
      called_after_exit_.clear();
    }
  }
}

std::vector<app_op_sim::JournalLine> JournalTail::Read() {
  std::ifstream file(path_, std::ios::binary);
  if (!file) {
    return {};
  }
  file.seekg(offset_);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<app_op_sim::JournalLine> lines;
  size_t start = 0;
  // A last line still lacking its line feed is left for the next read.
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(app_op_sim::ParseJournalLine(std::string_view(text).substr(start, end - start)));
    start = end + 1;
  }
  offset_ += static_cast<std::streamoff>(start);
  return lines;
}

}  // namespace corvane::testing
