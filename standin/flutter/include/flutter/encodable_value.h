// The value type of the standard codec: one of the kinds the standard message
// format can carry. Lists and maps hold further values, so the type is
// recursive; map keys are ordered by kind first, then by value.
#ifndef FLUTTER_ENCODABLE_VALUE_H_
#define FLUTTER_ENCODABLE_VALUE_H_

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace flutter {
class EncodableValue;
bool EncodableValueLess(const EncodableValue& lhs, const EncodableValue& rhs);
}  // namespace flutter

// Maps order their keys with this rather than with operator<: under C++20 a
// `<` on the recursive variant makes the compiler ask whether the variant is
// three-way comparable, which depends on itself and fails to compile.
template <>
struct std::less<flutter::EncodableValue> {
  bool operator()(const flutter::EncodableValue& lhs, const flutter::EncodableValue& rhs) const {
    return flutter::EncodableValueLess(lhs, rhs);
  }
};

namespace flutter {

using EncodableList = std::vector<EncodableValue>;
using EncodableMap = std::map<EncodableValue, EncodableValue>;

using EncodableVariant = std::variant<std::monostate,
                                      bool,
                                      int32_t,
                                      int64_t,
                                      double,
                                      std::string,
                                      std::vector<uint8_t>,
                                      std::vector<int32_t>,
                                      std::vector<int64_t>,
                                      std::vector<double>,
                                      EncodableList,
                                      EncodableMap,
                                      std::vector<float>>;

class EncodableValue : public EncodableVariant {
 public:
  using EncodableVariant::EncodableVariant;

  EncodableValue() = default;

  // A string literal would otherwise convert to bool.
  explicit EncodableValue(const char* string) : EncodableVariant(std::string(string)) {}
  EncodableValue& operator=(const char* string) {
    *this = EncodableValue(string);
    return *this;
  }

  bool IsNull() const { return std::holds_alternative<std::monostate>(*this); }

  // The integer as 64 bits, whichever integer kind holds it.
  int64_t LongValue() const {
    if (const auto* small = std::get_if<int32_t>(this)) {
      return *small;
    }
    return std::get<int64_t>(*this);
  }

  friend bool operator==(const EncodableValue& lhs, const EncodableValue& rhs) {
    return static_cast<const EncodableVariant&>(lhs) == static_cast<const EncodableVariant&>(rhs);
  }
  friend bool operator!=(const EncodableValue& lhs, const EncodableValue& rhs) {
    return !(lhs == rhs);
  }
};

// Floating-point keys come from outside too, and `<` treats NaN as equal to
// every number, which would make a map merge distinct keys. Here NaNs sort
// after all numbers and among themselves are equal.
template <typename Floating>
bool FloatingPointLess(Floating lhs, Floating rhs) {
  if (std::isnan(lhs)) {
    return false;
  }
  return std::isnan(rhs) || lhs < rhs;
}

// Orders by kind first, then by value; lists and maps lexicographically.
inline bool EncodableValueLess(const EncodableValue& lhs, const EncodableValue& rhs) {
  if (lhs.index() != rhs.index()) {
    return lhs.index() < rhs.index();
  }
  return std::visit(
      [&rhs](const auto& left) -> bool {
        using Kind = std::decay_t<decltype(left)>;
        const Kind& right = std::get<Kind>(rhs);
        if constexpr (std::is_same_v<Kind, EncodableList>) {
          return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                              EncodableValueLess);
        } else if constexpr (std::is_same_v<Kind, EncodableMap>) {
          return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                              [](const auto& a, const auto& b) {
                                                if (EncodableValueLess(a.first, b.first))
                                                  return true;
                                                if (EncodableValueLess(b.first, a.first))
                                                  return false;
                                                return EncodableValueLess(a.second, b.second);
                                              });
        } else if constexpr (std::is_same_v<Kind, double>) {
          return FloatingPointLess(left, right);
        } else if constexpr (std::is_same_v<Kind, std::vector<double>> ||
                             std::is_same_v<Kind, std::vector<float>>) {
          return std::lexicographical_compare(
              left.begin(), left.end(), right.begin(), right.end(),
              [](auto a, auto b) { return FloatingPointLess(a, b); });
        } else {
          return left < right;
        }
      },
      static_cast<const EncodableVariant&>(lhs));
}

}  // namespace flutter

#endif  // FLUTTER_ENCODABLE_VALUE_H_
