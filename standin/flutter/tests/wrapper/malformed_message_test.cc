// Bytes from the other side are outside input: whatever they are, decoding
// ends in a value or in "cannot decode", within the bytes given and without
// allocating what a forged length asks for.
#include <cstdint>
#include <memory>
#include <random>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "flutter/byte_streams.h"
#include "flutter/encodable_value.h"
#include "flutter/method_call.h"
#include "flutter/standard_message_codec.h"
#include "flutter/standard_method_codec.h"
#include "largest_allocation.h"

namespace {

using flutter::EncodableList;
using flutter::EncodableMap;
using flutter::EncodableValue;
using Bytes = std::vector<uint8_t>;

const flutter::StandardMessageCodec& MessageCodec() {
  return flutter::StandardMessageCodec::GetInstance();
}

const flutter::StandardMethodCodec& MethodCodec() {
  return flutter::StandardMethodCodec::GetInstance();
}

// Every kind, so that a cut can fall inside each of them, their sizes and
// their padding.
EncodableValue ValueWithEveryKind() {
  return EncodableValue(EncodableMap{
      {EncodableValue("flags"), EncodableValue(EncodableList{EncodableValue(), EncodableValue(true),
                                                             EncodableValue(false)})},
      {EncodableValue("numbers"),
       EncodableValue(EncodableList{EncodableValue(int32_t{-1}), EncodableValue(int64_t{1} << 33),
                                    EncodableValue(6.5)})},
      {EncodableValue("bytes"), EncodableValue(Bytes{1, 2, 3})},
      {EncodableValue("ints"), EncodableValue(std::vector<int32_t>{4, 5})},
      {EncodableValue("longs"), EncodableValue(std::vector<int64_t>{6})},
      {EncodableValue("doubles"), EncodableValue(std::vector<double>{7.5})},
      {EncodableValue("floats"), EncodableValue(std::vector<float>{8.5f})},
      {EncodableValue("long text"), EncodableValue(std::string(300, 't'))},
  });
}

Bytes CallWithEveryKind() {
  const flutter::MethodCall<> call("set_rules",
                                   std::make_unique<EncodableValue>(ValueWithEveryKind()));
  return *MethodCodec().EncodeMethodCall(call);
}

// A copy on the heap of exactly the prefix, so that ASan sees any read past
// its end.
std::unique_ptr<uint8_t[]> ExactCopy(const Bytes& bytes, size_t length) {
  auto copy = std::make_unique<uint8_t[]>(length == 0 ? 1 : length);
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length), copy.get());
  return copy;
}

TEST(MalformedMessage, EveryTruncationOfAValidCallCannotBeDecoded) {
  const Bytes full = CallWithEveryKind();
  ASSERT_NE(MethodCodec().DecodeMethodCall(full), nullptr);
  for (size_t length = 0; length < full.size(); ++length) {
    const auto prefix = ExactCopy(full, length);
    EXPECT_EQ(MethodCodec().DecodeMethodCall(prefix.get(), length), nullptr) << "length " << length;
  }
}

TEST(MalformedMessage, EveryTruncationOfAValidValueCannotBeDecoded) {
  const Bytes value = *MessageCodec().EncodeMessage(ValueWithEveryKind());
  ASSERT_NE(MessageCodec().DecodeMessage(value), nullptr);
  // Length 0 is the null message, which is valid.
  for (size_t length = 1; length < value.size(); ++length) {
    const auto prefix = ExactCopy(value, length);
    EXPECT_EQ(MessageCodec().DecodeMessage(prefix.get(), length), nullptr) << "length " << length;
  }
}

TEST(MalformedMessage, ForgedLengthsAreRefusedBeforeAllocating) {
  const Bytes forged[] = {
      {0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'},   // string of 4 GiB
      {0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2},  // uint8 list
      {0x09, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F, 0, 0, 1, 0, 0, 0},
      {0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
      {0x0B, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F, 0, 0},
      {0x0E, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F, 0, 0},
      {0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00},        // list of 2 G nulls
      {0x0D, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00},  // map
      {0x0C, 0xFE, 0xFF, 0xFF, 0x00, 0x00},              // 65535 elements, 2 bytes
      {0x0D, 0x02, 0x00, 0x00, 0x00},                    // two entries, three bytes
      {0x09, 0x02, 0, 0, 1, 0, 0, 0},                    // two int32, four bytes
      {0x07, 0x05, 'a', 'b'},                            // five bytes promised, two given
  };
  if constexpr (corvane::kWatchesAllocations) {
    corvane::ResetLargestAllocation();
    const auto probe = std::make_unique<uint8_t[]>(5000);
    ASSERT_GE(corvane::LargestAllocation(), 5000u) << "allocations are not being watched";
  }
  for (const Bytes& message : forged) {
    corvane::ResetLargestAllocation();
    const bool decoded = MessageCodec().DecodeMessage(message) != nullptr;
    const size_t largest = corvane::LargestAllocation();
    EXPECT_FALSE(decoded) << testing::PrintToString(message);
    if constexpr (corvane::kWatchesAllocations) {
      EXPECT_LT(largest, 1024u) << testing::PrintToString(message);
    }
  }
}

TEST(MalformedMessage, UnknownTypesCannotBeDecodedAnywhere) {
  for (const uint8_t type : {uint8_t{5}, uint8_t{15}, uint8_t{0x80}, uint8_t{0xFF}}) {
    EXPECT_EQ(MessageCodec().DecodeMessage(Bytes{type, 0, 0, 0, 0, 0, 0, 0, 0}), nullptr)
        << "type " << int{type};
    EXPECT_EQ(MessageCodec().DecodeMessage(Bytes{0x0C, 0x02, 0x00, type}), nullptr)
        << "type " << int{type} << " in a list";
    EXPECT_EQ(MessageCodec().DecodeMessage(Bytes{0x0D, 0x01, type, 0x00}), nullptr)
        << "type " << int{type} << " as a map key";
    EXPECT_EQ(MethodCodec().DecodeMethodCall(Bytes{0x07, 0x01, 'm', type}), nullptr)
        << "type " << int{type} << " as arguments";
  }
}

// Lists of one element nested `depth` deep around a null.
Bytes NestedLists(size_t depth) {
  Bytes bytes;
  for (size_t i = 1; i < depth; ++i) {
    bytes.push_back(0x0C);
    bytes.push_back(0x01);
  }
  bytes.push_back(0x00);
  return bytes;
}

TEST(MalformedMessage, NestingIsCappedWithoutExhaustingTheStack) {
  const size_t cap = flutter::ByteStreamReader::kMaxNestingDepth;
  EXPECT_NE(MessageCodec().DecodeMessage(NestedLists(cap)), nullptr);
  EXPECT_EQ(MessageCodec().DecodeMessage(NestedLists(cap + 1)), nullptr);
  EXPECT_EQ(MessageCodec().DecodeMessage(NestedLists(1'000'000)), nullptr);

  // Maps count as well, as keys and as values.
  Bytes nested_maps;
  for (size_t i = 0; i < 200'000; ++i) {
    nested_maps.insert(nested_maps.end(), {0x0D, 0x01, 0x00});
  }
  EXPECT_EQ(MessageCodec().DecodeMessage(nested_maps), nullptr);

  // The method name and the arguments are each a top-level value.
  Bytes call = {0x07, 0x01, 'm'};
  const Bytes arguments = NestedLists(cap);
  call.insert(call.end(), arguments.begin(), arguments.end());
  EXPECT_NE(MethodCodec().DecodeMethodCall(call), nullptr);
}

TEST(MalformedMessage, NotANumberKeysDoNotSwallowOtherKeys) {
  const uint8_t nan[] = {0, 0, 0, 0, 0, 0, 0xF8, 0x7F};
  const uint8_t one[] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  const uint8_t two[] = {0, 0, 0, 0, 0, 0, 0, 0x40};
  // Type byte, size, then entries of 16 bytes each: key type byte at an
  // offset of 2 modulo 8, padding to 8, the double, then a null value,
  // which puts the next key at an offset of 1 modulo 8 and so on.
  Bytes message = {0x0D, 0x03};
  for (const uint8_t* key : {nan, one, two}) {
    message.push_back(0x06);
    while (message.size() % 8 != 0) {
      message.push_back(0);
    }
    message.insert(message.end(), key, key + 8);
    message.push_back(0x00);
  }
  const auto decoded = MessageCodec().DecodeMessage(message);
  ASSERT_NE(decoded, nullptr);
  const auto& map = std::get<EncodableMap>(*decoded);
  EXPECT_EQ(map.size(), 3u);
  EXPECT_EQ(map.count(EncodableValue(1.0)), 1u);
  EXPECT_EQ(map.count(EncodableValue(2.0)), 1u);
}

TEST(MalformedMessage, TrailingBytesAreRefused) {
  EXPECT_EQ(MessageCodec().DecodeMessage(Bytes{0x01, 0x00}), nullptr);
  EXPECT_EQ(MethodCodec().DecodeMethodCall(Bytes{0x07, 0x01, 'm', 0x00, 0x07}), nullptr);
}

TEST(MalformedMessage, RandomDamageNeverEscapesTheBuffer) {
  const Bytes valid = CallWithEveryKind();
  std::mt19937 random(20240229);
  std::uniform_int_distribution<size_t> position(0, valid.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> flips(1, 4);
  for (int round = 0; round < 5000; ++round) {
    Bytes damaged = valid;
    for (int i = flips(random); i > 0; --i) {
      damaged[position(random)] = static_cast<uint8_t>(byte(random));
    }
    const size_t length = position(random) + 1;
    const auto exact = ExactCopy(damaged, length);
    // Either outcome is fine; what counts is that decoding returns.
    const auto call = MethodCodec().DecodeMethodCall(exact.get(), length);
    const auto value = MessageCodec().DecodeMessage(exact.get(), length);
    if (call) {
      EXPECT_NE(MethodCodec().EncodeMethodCall(*call), nullptr);
    }
    if (value) {
      EXPECT_NE(MessageCodec().EncodeMessage(*value), nullptr);
    }
  }
}

}  // namespace
