/*
 * Two values are the same only if they hold the same variant alternative; the left one is then
 * visited and the same alternative taken from the right. Lists and maps recurse through SameValue,
 * floating-point content is compared as memory, and the remaining kinds use operator==.
 */
#include "tests/fuzz/same_value.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <variant>

namespace corvane::fuzz {
namespace {

// An empty vector may have a null data(), which memcmp must not be given, so equal emptiness is
// settled first.
template <typename Floating>
bool SameBits(const std::vector<Floating>& lhs, const std::vector<Floating>& rhs) {
  return lhs.size() == rhs.size() &&
         (lhs.empty() || std::memcmp(lhs.data(), rhs.data(), lhs.size() * sizeof(Floating)) == 0);
}

}  // namespace

bool SameValue(const flutter::EncodableValue& lhs, const flutter::EncodableValue& rhs) {
  // Keeps a 32-bit 5 apart from a 64-bit 5, and guarantees that std::get below finds its
  // alternative and does not throw.
  if (lhs.index() != rhs.index()) {
    return false;
  }
  return std::visit(
      [&rhs](const auto& left) -> bool {
        using Kind = std::decay_t<decltype(left)>;
        const Kind& right = std::get<Kind>(rhs);
        if constexpr (std::is_same_v<Kind, double>) {
          // Stricter than == as well: 0.0 and -0.0 differ in the sign bit and so count as a
          // change.
          return std::memcmp(&left, &right, sizeof(double)) == 0;
        } else if constexpr (std::is_same_v<Kind, std::vector<double>> ||
                             std::is_same_v<Kind, std::vector<float>>) {
          return SameBits(left, right);
        } else if constexpr (std::is_same_v<Kind, flutter::EncodableList>) {
          return std::equal(left.begin(), left.end(), right.begin(), right.end(), SameValue);
        } else if constexpr (std::is_same_v<Kind, flutter::EncodableMap>) {
          // Both maps iterate in key order, so entries are paired by position; maps of different
          // sizes are unequal.
          return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                            [](const auto& a, const auto& b) {
                              return SameValue(a.first, b.first) && SameValue(a.second, b.second);
                            });
        } else {
          return left == right;
        }
      },
      static_cast<const flutter::EncodableVariant&>(lhs));
}

}  // namespace corvane::fuzz
