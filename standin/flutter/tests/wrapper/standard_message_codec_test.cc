/*
 * Holds the standard message codec to exact bytes when encoding and decoding. One table pairs
 * values with their complete encoding, another covers the length prefix at the points where its
 * form changes, and further tests take on padding after a long prefix, nested values and empty
 * input. Numbers are little-endian, and padding is counted from the start of the message. The
 * written-out bytes matter because a round trip alone would not notice a mistake that the encoder
 * and decoder share.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flutter/encodable_value.h"
#include "flutter/standard_message_codec.h"

namespace {

using flutter::EncodableList;
using flutter::EncodableMap;
using flutter::EncodableValue;
using Bytes = std::vector<uint8_t>;

const flutter::StandardMessageCodec& Codec() {
  return flutter::StandardMessageCodec::GetInstance();
}

// Takes the head by value, so the caller's vector stays as it was and calls can be nested to join
// three parts.
Bytes Concat(Bytes head, const Bytes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The bytes are a whole message from offset 0, which the padding depends on.
struct WireCase {
  const char* name;
  EncodableValue value;
  Bytes bytes;
};

// Each value against its bytes written out by hand: both directions.
class StandardWireFormat : public testing::TestWithParam<WireCase> {};

TEST_P(StandardWireFormat, EncodesToAndDecodesFromTheseBytes) {
  const WireCase& wire = GetParam();
  // Each direction is compared with the table, and the decoder gets the written bytes instead of
  // the encoder's output. A failure therefore shows which side is wrong.
  EXPECT_EQ(*Codec().EncodeMessage(wire.value), wire.bytes);
  const auto decoded = Codec().DecodeMessage(wire.bytes);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(*decoded, wire.value);
}

// To check a padded case, count offsets from the first byte. In Float64AfterFourBytes the list
// type, the count, true and 0x06 fill offsets 0 to 3, so four zeros bring the double to offset 8.
// In Float64AlreadyAligned the header takes 2 bytes, the int32 5 and the type byte 1, which makes
// 8 and needs no padding. EmptyFloat64List shows that padding is written even when no element
// follows: 2 bytes and 6 zeros.
INSTANTIATE_TEST_SUITE_P(
    EveryType,
    StandardWireFormat,
    testing::Values(
        WireCase{"Null", EncodableValue(), {0x00}},
        WireCase{"True", EncodableValue(true), {0x01}},
        WireCase{"False", EncodableValue(false), {0x02}},
        WireCase{"Int32", EncodableValue(int32_t{-2}), {0x03, 0xFE, 0xFF, 0xFF, 0xFF}},
        WireCase{"Int32Max",
                 EncodableValue(std::numeric_limits<int32_t>::max()),
                 {0x03, 0xFF, 0xFF, 0xFF, 0x7F}},
        WireCase{"Int64",
                 EncodableValue(int64_t{0x0102030405060708}),
                 {0x04, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
        // A float64 starts on a multiple of 8: seven bytes of padding after
        // its type byte at the start of the message.
        WireCase{"Float64",
                 EncodableValue(1.0),
                 {0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        WireCase{"String", EncodableValue("hi"), {0x07, 0x02, 'h', 'i'}},
        WireCase{"EmptyString", EncodableValue(""), {0x07, 0x00}},
        WireCase{"Utf8String", EncodableValue("\xC3\xA9"), {0x07, 0x02, 0xC3, 0xA9}},
        WireCase{"Uint8List", EncodableValue(Bytes{1, 2, 3}), {0x08, 0x03, 1, 2, 3}},
        // Typed lists: type byte, size, padding to the element size, elements.
        WireCase{"Int32List",
                 EncodableValue(std::vector<int32_t>{1, -1}),
                 {0x09, 0x02, 0, 0, 0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        WireCase{"Int64List",
                 EncodableValue(std::vector<int64_t>{1}),
                 {0x0A, 0x01, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0}},
        WireCase{"Float64List",
                 EncodableValue(std::vector<double>{1.5}),
                 {0x0B, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
        WireCase{"Float32List",
                 EncodableValue(std::vector<float>{1.0f}),
                 {0x0E, 0x01, 0, 0, 0x00, 0x00, 0x80, 0x3F}},
        WireCase{"EmptyFloat64List",
                 EncodableValue(std::vector<double>{}),
                 {0x0B, 0x00, 0, 0, 0, 0, 0, 0}},
        WireCase{"List",
                 EncodableValue(EncodableList{EncodableValue(int32_t{1}), EncodableValue("a")}),
                 {0x0C, 0x02, 0x03, 0x01, 0, 0, 0, 0x07, 0x01, 'a'}},
        WireCase{"Map",
                 EncodableValue(EncodableMap{{EncodableValue("a"), EncodableValue()}}),
                 {0x0D, 0x01, 0x07, 0x01, 'a', 0x00}},
        // Alignment counts from the start of the message, not of the
        // enclosing list or map.
        WireCase{"Float64AfterFourBytes",
                 EncodableValue(EncodableList{EncodableValue(true), EncodableValue(2.0)}),
                 {0x0C, 0x02, 0x01, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40}},
        WireCase{"Float64AlreadyAligned",
                 EncodableValue(EncodableList{EncodableValue(int32_t{0}), EncodableValue(-0.0)}),
                 {0x0C, 0x02, 0x03, 0, 0, 0, 0, 0x06, 0, 0, 0, 0, 0, 0, 0, 0x80}},
        WireCase{"Float64ListAfterSevenBytes",
                 EncodableValue(EncodableList{EncodableValue(Bytes{9}),
                                              EncodableValue(std::vector<double>{2.0})}),
                 {0x0C, 0x02, 0x08, 0x01, 0x09, 0x0B, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x40}},
        WireCase{"Int32ListInMapValue",
                 EncodableValue(EncodableMap{
                     {EncodableValue("k"), EncodableValue(std::vector<int32_t>{7})}}),
                 {0x0D, 0x01, 0x07, 0x01, 'k', 0x09, 0x01, 0, 0x07, 0, 0, 0}},
        WireCase{"Float32ListAlreadyAligned",
                 EncodableValue(EncodableList{EncodableValue(std::vector<float>{-2.0f})}),
                 {0x0C, 0x01, 0x0E, 0x01, 0x00, 0x00, 0x00, 0xC0}}),
    [](const testing::TestParamInfo<WireCase>& info) { return std::string(info.param.name); });

// The size_bytes are the length prefix alone; the test puts the type byte in front and the content
// behind.
struct SizeCase {
  size_t size;
  Bytes size_bytes;
};

// Lengths: one byte up to 253, then 254 with 16 bits, then 255 with 32 bits.
class StandardSizeEncoding : public testing::TestWithParam<SizeCase> {};

TEST_P(StandardSizeEncoding, StringAndUint8ListCarryTheSizeThisWay) {
  const SizeCase& size_case = GetParam();
  const std::string text(size_case.size, 'x');
  // For size 254 this gives 0x07, then 0xFE 0xFE 0x00, then 254 times 'x'. The length counts
  // bytes, and with plain ASCII text that equals the number of characters.
  const Bytes expected_string =
      Concat(Concat({0x07}, size_case.size_bytes), Bytes(text.begin(), text.end()));
  EXPECT_EQ(*Codec().EncodeMessage(EncodableValue(text)), expected_string);
  const auto decoded_string = Codec().DecodeMessage(expected_string);
  ASSERT_NE(decoded_string, nullptr);
  EXPECT_EQ(*decoded_string, EncodableValue(text));

  const Bytes bytes(size_case.size, 0xAB);
  // Same prefix after another type byte: elements of this list are single bytes, so the count is
  // again the byte length, and no padding is needed.
  const Bytes expected_list = Concat(Concat({0x08}, size_case.size_bytes), bytes);
  EXPECT_EQ(*Codec().EncodeMessage(EncodableValue(bytes)), expected_list);
  const auto decoded_list = Codec().DecodeMessage(expected_list);
  ASSERT_NE(decoded_list, nullptr);
  EXPECT_EQ(*decoded_list, EncodableValue(bytes));
}

// 253 is the last length that fits in one byte. For 254 the first 0xFE is the marker and the
// second the low byte of the length. 256 tells the byte order, as its two bytes differ from their
// reverse. 65535 is the last length with 16 bits, and 65536 the first that needs the marker 0xFF
// and four bytes.
INSTANTIATE_TEST_SUITE_P(Boundaries,
                         StandardSizeEncoding,
                         testing::Values(SizeCase{253, {0xFD}},
                                         SizeCase{254, {0xFE, 0xFE, 0x00}},
                                         SizeCase{256, {0xFE, 0x00, 0x01}},
                                         SizeCase{65535, {0xFE, 0xFF, 0xFF}},
                                         SizeCase{65536, {0xFF, 0x00, 0x00, 0x01, 0x00}}));

TEST(StandardSizeEncoding, PaddingOfTypedListsFollowsALongSize) {
  // Type byte and three size bytes end at offset 4: an int32 list needs no
  // padding, a float64 list four bytes.
  const std::vector<int32_t> ints(254, 0x01020304);
  // The prefix counts elements and not bytes: it holds 254, although the elements take 254 * 4 =
  // 1016 bytes.
  const Bytes encoded_ints = *Codec().EncodeMessage(EncodableValue(ints));
  ASSERT_EQ(encoded_ints.size(), 4u + 254 * 4);
  // The four bytes of 0x01020304 all differ, so a wrong byte order would be seen in the first
  // element, which starts right at offset 4.
  EXPECT_EQ(Bytes(encoded_ints.begin(), encoded_ints.begin() + 8),
            (Bytes{0x09, 0xFE, 0xFE, 0x00, 0x04, 0x03, 0x02, 0x01}));

  // 300 is 0x012C, written as 0xFE 0x2C 0x01. The header ends at offset 4, four zeros follow, and
  // the total is 8 + 300 * 8 = 2408 bytes.
  const std::vector<double> doubles(300, 1.0);
  const Bytes encoded_doubles = *Codec().EncodeMessage(EncodableValue(doubles));
  ASSERT_EQ(encoded_doubles.size(), 8u + 300 * 8);
  EXPECT_EQ(Bytes(encoded_doubles.begin(), encoded_doubles.begin() + 8),
            (Bytes{0x0B, 0xFE, 0x2C, 0x01, 0, 0, 0, 0}));

  // Above, just the first eight bytes and the total size were compared. Decoding and encoding
  // again takes in the remaining elements, and a decoder that skipped the wrong amount of padding
  // would not give the same bytes back.
  for (const Bytes& encoded : {encoded_ints, encoded_doubles}) {
    const auto decoded = Codec().DecodeMessage(encoded);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(*Codec().EncodeMessage(*decoded), encoded);
  }
}

TEST(StandardMessageCodec, RoundTripsNestedValuesOfEveryKind) {
  // The keys are of six kinds, among them null, a double and a list, so the map has to order and
  // compare values of different kinds. The typed lists sit at offsets set by whatever precedes
  // them, which exercises the padding inside a larger message. 1 << 40 does not fit in an int32,
  // and -1e300 does not fit in a float.
  const EncodableValue value(EncodableMap{
      {EncodableValue("list"),
       EncodableValue(EncodableList{EncodableValue(), EncodableValue(true), EncodableValue(false),
                                    EncodableValue(int32_t{-7}), EncodableValue(int64_t{1} << 40),
                                    EncodableValue(3.25), EncodableValue("text")})},
      {EncodableValue(int32_t{5}), EncodableValue(Bytes{0, 255})},
      {EncodableValue(2.5), EncodableValue(std::vector<int32_t>{-1, 0, 1})},
      {EncodableValue(EncodableList{EncodableValue("key as list")}),
       EncodableValue(std::vector<int64_t>{std::numeric_limits<int64_t>::min()})},
      {EncodableValue(false), EncodableValue(std::vector<double>{0.5, -1e300})},
      {EncodableValue(), EncodableValue(std::vector<float>{0.25f, 8.0f, -3.0f})},
      {EncodableValue("nested"),
       EncodableValue(EncodableMap{{EncodableValue("inner"), EncodableValue(EncodableMap{})}})},
  });
  const Bytes encoded = *Codec().EncodeMessage(value);
  const auto decoded = Codec().DecodeMessage(encoded);
  ASSERT_NE(decoded, nullptr);
  // The comparison is by value, so the test does not depend on the order in which the map's
  // entries are written.
  EXPECT_EQ(*decoded, value);
}

TEST(StandardMessageCodec, EmptyMessageIsNullAndInt64StaysInt64) {
  // Empty input counts as a message, not as an error: the returned pointer is set, and the value
  // it points to is null.
  const auto empty = Codec().DecodeMessage(nullptr, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->IsNull());

  // A small number sent as int64 keeps its kind, so it still compares equal
  // to what the sender meant.
  const auto small_int64 = Codec().DecodeMessage(Bytes{0x04, 0x05, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_NE(small_int64, nullptr);
  // The expected value is spelled as int64_t because the kind takes part in the comparison; a
  // decoder that narrowed 5 to an int32 would fail here.
  EXPECT_EQ(*small_int64, EncodableValue(int64_t{5}));
  EXPECT_EQ(small_int64->LongValue(), 5);
}

TEST(StandardMessageCodec, SharesOneInstance) {
  // Addresses are compared, not contents: naming the default serializer explicitly must lead to
  // the same object as leaving it out.
  EXPECT_EQ(&flutter::StandardMessageCodec::GetInstance(),
            &flutter::StandardMessageCodec::GetInstance(
                &flutter::StandardCodecSerializer::GetInstance()));
}

}  // namespace
