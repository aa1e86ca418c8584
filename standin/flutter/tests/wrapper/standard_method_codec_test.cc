/*
 * Checks the standard method codec against hand-written bytes, in both directions. The method call
 * tests encode calls to fixed bytes and decode such bytes back, with malformed messages yielding a
 * null pointer. The envelope tests encode success and error replies, then send reply bytes through
 * Process, which runs the decoder with a recording result and returns what that result was told as
 * an Outcome. Because the expected bytes are literals, an encoder and decoder that were wrong in
 * the same way would still fail.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flutter/encodable_value.h"
#include "flutter/method_call.h"
#include "flutter/method_result_functions.h"
#include "flutter/standard_method_codec.h"

namespace {

using flutter::EncodableList;
using flutter::EncodableMap;
using flutter::EncodableValue;
using flutter::MethodCall;
using Bytes = std::vector<uint8_t>;

const flutter::StandardMethodCodec& Codec() {
  return flutter::StandardMethodCodec::GetInstance();
}

// What a response envelope turned into, as the caller's result saw it.
struct Outcome {
  std::string kind = "none";
  bool had_value = false;
  EncodableValue value;
  std::string code;
  std::string message;
  // Counts the callbacks that ran, so a test can tell a result left unanswered (0) from one
  // answered once (1) or more often.
  int answers = 0;
};

// Decodes one response and reports which callback ran. The callbacks write to the local outcome by
// reference, which works because they run during the decode call, before the outcome is returned.
// The decoder's own verdict goes to `decoded`, which must not be null.
Outcome Process(const Bytes& response, bool* decoded) {
  Outcome outcome;
  flutter::MethodResultFunctions<> result(
      [&outcome](const EncodableValue* value) {
        ++outcome.answers;
        outcome.kind = "success";
        outcome.had_value = value != nullptr;
        // A null pointer is stored as a null value, so had_value is what tells whether a value was
        // passed at all.
        outcome.value = value != nullptr ? *value : EncodableValue();
      },
      [&outcome](const std::string& code, const std::string& message,
                 const EncodableValue* details) {
        ++outcome.answers;
        outcome.kind = "error";
        outcome.code = code;
        outcome.message = message;
        outcome.had_value = details != nullptr;
        outcome.value = details != nullptr ? *details : EncodableValue();
      },
      [&outcome] {
        ++outcome.answers;
        outcome.kind = "not_implemented";
      });
  *decoded = Codec().DecodeAndProcessResponseEnvelope(response.data(), response.size(), &result);
  return outcome;
}

TEST(StandardMethodCodec, MethodCallIsNameThenArguments) {
  const MethodCall<> without_arguments("hi", nullptr);
  // String tag 0x07, length 2, the two letters, then 0x00 for the missing arguments: a null
  // argument pointer still takes one byte.
  EXPECT_EQ(*Codec().EncodeMethodCall(without_arguments), (Bytes{0x07, 0x02, 'h', 'i', 0x00}));

  // The name ends at offset 4, so the float64 argument needs three bytes of
  // padding after its type byte.
  const Bytes with_double = {0x07, 0x02, 'o', 'n', 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  const MethodCall<> call("on", std::make_unique<EncodableValue>(1.0));
  EXPECT_EQ(*Codec().EncodeMethodCall(call), with_double);

  // Decoding starts from the same literal as the encoding check, so the padding must be skipped as
  // well as written.
  const auto decoded = Codec().DecodeMethodCall(with_double);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->method_name(), "on");
  EXPECT_EQ(*decoded->arguments(), EncodableValue(1.0));
}

TEST(StandardMethodCodec, DecodesAMapArgumentAndNullArguments) {
  // After the name comes map tag 0x0D with one entry: a string key of length 3, then a string
  // value of length 1.
  const Bytes map_call = {0x07, 0x01, 'm', 0x0D, 0x01, 0x07, 0x03, 'k', 'e', 'y', 0x07, 0x01, 'v'};
  const auto with_map = Codec().DecodeMethodCall(map_call);
  ASSERT_NE(with_map, nullptr);
  EXPECT_EQ(with_map->method_name(), "m");
  EXPECT_EQ(*with_map->arguments(),
            EncodableValue(EncodableMap{{EncodableValue("key"), EncodableValue("v")}}));

  const auto with_null = Codec().DecodeMethodCall(Bytes{0x07, 0x01, 'm', 0x00});
  ASSERT_NE(with_null, nullptr);
  // Null arguments decode to a pointer to a null value, not to a null pointer.
  ASSERT_NE(with_null->arguments(), nullptr);
  EXPECT_TRUE(with_null->arguments()->IsNull());
}

TEST(StandardMethodCodec, RefusesWhatIsNotExactlyOneMethodCall) {
  const Bytes refused[] = {
      {},                                   // nothing at all
      {0x07, 0x01, 'm'},                    // no arguments value
      {0x07, 0x01, 'm', 0x00, 0x00},        // a byte after the call
      {0x03, 0x01, 0, 0, 0, 0x00},          // the name is a number
      {0x00, 0x00},                         // the name is null
      {0x0C, 0x01, 0x07, 0x01, 'm', 0x00},  // the name is a list
  };
  for (const Bytes& message : refused) {
    EXPECT_EQ(Codec().DecodeMethodCall(message), nullptr) << testing::PrintToString(message);
  }
}

TEST(StandardMethodCodec, SuccessEnvelopeIsZeroThenValue) {
  EXPECT_EQ(*Codec().EncodeSuccessEnvelope(), (Bytes{0x00, 0x00}));
  const EncodableValue five(int32_t{5});
  // Tag 0x03 is followed by the int32 in four bytes, lowest first.
  EXPECT_EQ(*Codec().EncodeSuccessEnvelope(&five), (Bytes{0x00, 0x03, 0x05, 0, 0, 0}));
  // Offset counts the envelope byte: a float64 result pads six bytes.
  const EncodableValue half(0.5);
  // The envelope byte and the type byte fill offsets 0 and 1, so the eight value bytes start at
  // offset 8.
  EXPECT_EQ(*Codec().EncodeSuccessEnvelope(&half),
            (Bytes{0x00, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F}));
}

TEST(StandardMethodCodec, ErrorEnvelopeIsOneThenCodeMessageDetails) {
  // An empty message travels as null, absent details as null.
  EXPECT_EQ(*Codec().EncodeErrorEnvelope("code"),
            (Bytes{0x01, 0x07, 0x04, 'c', 'o', 'd', 'e', 0x00, 0x00}));
  const EncodableValue details(true);
  // The leading 0x01 marks an error envelope; the trailing 0x01 is the value true, which is a type
  // byte alone.
  EXPECT_EQ(*Codec().EncodeErrorEnvelope("e", "msg", &details),
            (Bytes{0x01, 0x07, 0x01, 'e', 0x07, 0x03, 'm', 's', 'g', 0x01}));
}

TEST(StandardMethodCodec, ResponseEnvelopesReachTheResult) {
  bool decoded = false;

  const Outcome with_value = Process({0x00, 0x07, 0x02, 'o', 'k'}, &decoded);
  EXPECT_TRUE(decoded);
  EXPECT_EQ(with_value.kind, "success");
  EXPECT_EQ(with_value.value, EncodableValue("ok"));

  const Outcome with_null = Process({0x00, 0x00}, &decoded);
  EXPECT_TRUE(decoded);
  EXPECT_EQ(with_null.kind, "success");
  // Unlike null call arguments, a null success value reaches the callback as a null pointer.
  EXPECT_FALSE(with_null.had_value);

  // Reads as error, code "e", null message, int32 details 2. The null message arrives as an empty
  // string.
  const Outcome error = Process({0x01, 0x07, 0x01, 'e', 0x00, 0x03, 0x02, 0, 0, 0}, &decoded);
  EXPECT_TRUE(decoded);
  EXPECT_EQ(error.kind, "error");
  EXPECT_EQ(error.code, "e");
  EXPECT_EQ(error.message, "");
  EXPECT_EQ(error.value, EncodableValue(int32_t{2}));

  const Outcome error_with_message =
      Process(*Codec().EncodeErrorEnvelope("symbol_not_found", "Failed to lookup X"), &decoded);
  EXPECT_TRUE(decoded);
  EXPECT_EQ(error_with_message.code, "symbol_not_found");
  EXPECT_EQ(error_with_message.message, "Failed to lookup X");
  EXPECT_FALSE(error_with_message.had_value);

  // An empty response is valid: it is how a call without an implementation is answered, so
  // decoding still reports true.
  const Outcome empty = Process({}, &decoded);
  EXPECT_TRUE(decoded);
  EXPECT_EQ(empty.kind, "not_implemented");
  EXPECT_EQ(empty.answers, 1);
}

TEST(StandardMethodCodec, UndecodableResponseEnvelopesLeaveTheResultAlone) {
  const Bytes refused[] = {
      {0x02, 0x00},                               // neither success nor error
      {0x00},                                     // success without a value
      {0x00, 0x00, 0x00},                         // a byte after the value
      {0x01, 0x03, 0x01, 0, 0, 0, 0x00, 0x00},    // error code is a number
      {0x01, 0x07, 0x01, 'e', 0x01, 0x00},        // message is a boolean
      {0x01, 0x07, 0x01, 'e', 0x00},              // no details
      {0x01, 0x07, 0x01, 'e', 0x00, 0x00, 0x00},  // a byte after the details
  };
  for (const Bytes& response : refused) {
    // Starts as true so that the false expected below can only come from the decoder.
    bool decoded = true;
    const Outcome outcome = Process(response, &decoded);
    EXPECT_FALSE(decoded) << testing::PrintToString(response);
    // A refused response must not run a callback, even when its first fields, such as a valid
    // error code, could be read.
    EXPECT_EQ(outcome.answers, 0) << testing::PrintToString(response);
  }
}

}  // namespace
