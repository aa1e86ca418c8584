// Equality of decoded values for round-trip checks. operator== of the value
// type follows IEEE comparison, under which a NaN never equals itself; a
// round trip must instead give back the very same bits.
#ifndef CORVANE_TESTS_FUZZ_SAME_VALUE_H_
#define CORVANE_TESTS_FUZZ_SAME_VALUE_H_

#include "flutter/encodable_value.h"

namespace corvane::fuzz {

// Same kind and same content all the way down; floating-point numbers (also
// inside typed lists) compare by their bits.
bool SameValue(const flutter::EncodableValue& lhs, const flutter::EncodableValue& rhs);

}  // namespace corvane::fuzz

#endif  // CORVANE_TESTS_FUZZ_SAME_VALUE_H_
