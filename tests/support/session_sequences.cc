#include "tests/support/session_sequences.h"

#include <cstdlib>
#include <string_view>

namespace corvane::testing {
namespace {

using flutter::EncodableMap;
using flutter::EncodableValue;

EncodableValue Map(std::initializer_list<std::pair<const char*, EncodableValue>> entries) {
  EncodableMap map;
  for (const auto& [key, value] : entries) {
    map.emplace(EncodableValue(key), value);
  }
  return EncodableValue(std::move(map));
}

SessionCall RandomCall(std::mt19937_64& random) {
  const auto pick = [&random](std::initializer_list<const char*> texts) {
    return EncodableValue(*(texts.begin() + random() % texts.size()));
  };
  switch (random() % 12) {
    case 0:
      return {"access", {}};
    case 1:
      return {"init", Map({{"app", EncodableValue("corvane")}})};
    case 2:
    case 3:
    case 4:
      return {"on", Map({{"useProxy", pick({"1", ""})}, {"tlsMode", pick({"auto", "tls13"})}})};
    case 5:
    case 6:
    case 7:
      return {"off", {}};
    case 8:
      return {"tunnel_exit", {}};
    case 9:
      // With a server the tunnel comes up; without one the core refuses it.
      return {"set_hive", Map({{"ip", pick({"203.0.113.7", ""})}, {"port", pick({"443", "8443"})}})};
    case 10:
      return {"set_token", Map({{"uid", EncodableValue("user")}, {"token", pick({"a", "b"})}})};
    default:
      return {"set_rules", Map({{"rules", pick({"example.com", "example.org"})}})};
  }
}

}  // namespace

std::vector<SessionCall> RandomSessionSequence(std::mt19937_64& random) {
  std::vector<SessionCall> sequence(2 + random() % 7);
  for (SessionCall& call : sequence) {
    call = RandomCall(random);
  }
  return sequence;
}

bool ReachesTheCoreWhenAnsweredSuccess(const std::string& method) {
  return method == "on" || method == "off" || method == "tunnel_exit";
}

uint64_t SessionModelSeed() {
  if (const char* given = std::getenv("CORVANE_MODEL_SEED")) {
    return std::strtoull(given, nullptr, 10);
  }
  return std::random_device()();
}

int SessionModelSequences(int otherwise) {
  if (const char* given = std::getenv("CORVANE_MODEL_SEQUENCES")) {
    const int count = std::atoi(given);
    return count > 0 ? count : otherwise;
  }
  return otherwise;
}

}  // namespace corvane::testing
