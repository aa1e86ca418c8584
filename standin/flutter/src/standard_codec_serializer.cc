/*
 * Converts trees of EncodableValue to and from the standard message format: a type byte, then a
 * size for strings and collections, then any padding, then the content. Lists and maps recurse
 * over the same stream, so reading and writing must mirror each other step by step, padding
 * included. Malformed input is recorded as a failure on the stream and yields a null value, so a
 * caller has to ask HasFailed to tell it from a genuine null.
 */
#include "flutter/standard_codec_serializer.h"

#include <bit>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace flutter {
namespace {

// The type byte that starts every value.
enum class ValueType : uint8_t {
  // These numbers are the wire format itself; changing one breaks the exchange with whatever is on
  // the other end.
  kNull = 0,
  kTrue = 1,
  kFalse = 2,
  kInt32 = 3,
  kInt64 = 4,
  kLargeInt = 5,  // never produced here and refused when read
  kFloat64 = 6,
  kString = 7,
  kUint8List = 8,
  kInt32List = 9,
  kInt64List = 10,
  kFloat64List = 11,
  kList = 12,
  kMap = 13,
  kFloat32List = 14,
};

// Typed lists travel as their elements' raw bytes, which are little-endian
// on every platform this is built for.
static_assert(std::endian::native == std::endian::little);

void WriteType(ValueType type, ByteStreamWriter* stream) {
  stream->WriteByte(static_cast<uint8_t>(type));
}

// The elements of a typed list, which start on a multiple of their own size.
template <typename Element>
std::vector<Element> ReadElements(size_t count, ByteStreamReader* stream) {
  stream->ReadAlignment(sizeof(Element));
  // Dividing avoids an overflow in count times size, and checking first avoids a huge allocation.
  // With 20 bytes left, two 8-byte elements fit and a count of 3 is refused. If the padding
  // already failed, BytesRemaining is 0.
  if (count > stream->BytesRemaining() / sizeof(Element)) {
    stream->MarkFailed();
    return {};
  }
  std::vector<Element> elements(count);
  stream->ReadBytes(reinterpret_cast<uint8_t*>(elements.data()), count * sizeof(Element));
  return elements;
}

template <typename Element>
void WriteElements(const std::vector<Element>& elements, ByteStreamWriter* stream) {
  // Padding is written for an empty list too, because ReadElements skips it before looking at the
  // count.
  stream->WriteAlignment(sizeof(Element));
  stream->WriteBytes(reinterpret_cast<const uint8_t*>(elements.data()),
                     elements.size() * sizeof(Element));
}

}  // namespace

const StandardCodecSerializer& StandardCodecSerializer::GetInstance() {
  // Initialised once even when several threads ask first.
  static const StandardCodecSerializer instance;
  return instance;
}

EncodableValue StandardCodecSerializer::ReadValue(ByteStreamReader* stream) const {
  // When EnterNestedValue refuses, it has marked the stream failed and not raised the depth, so
  // returning without LeaveNestedValue is right.
  if (stream->HasFailed() || !stream->EnterNestedValue()) {
    return {};
  }
  const uint8_t type = stream->ReadByte();
  EncodableValue value;
  if (!stream->HasFailed()) {
    value = ReadValueOfType(type, stream);
  }
  // Reached on failure as well, so each successful enter is matched by one leave.
  stream->LeaveNestedValue();
  // Drops partial results: a list whose third element is broken comes back as null, not as two
  // elements.
  if (stream->HasFailed()) {
    return {};
  }
  return value;
}

// Expects the type byte to have been consumed already. Elements of lists and maps go back through
// ReadValue, so each level counts towards the nesting limit.
EncodableValue StandardCodecSerializer::ReadValueOfType(uint8_t type,
                                                        ByteStreamReader* stream) const {
  switch (static_cast<ValueType>(type)) {
    case ValueType::kNull:
      return {};
    case ValueType::kTrue:
      return EncodableValue(true);
    case ValueType::kFalse:
      return EncodableValue(false);
    case ValueType::kInt32:
      return EncodableValue(stream->ReadInt32());
    case ValueType::kInt64:
      return EncodableValue(stream->ReadInt64());
    case ValueType::kFloat64:
      // A double at the very start of a message has its type byte at 0, padding at 1 to 7 and its
      // content at 8 to 15.
      stream->ReadAlignment(8);
      return EncodableValue(stream->ReadDouble());
    case ValueType::kString: {
      const size_t length = ReadSize(stream);
      // The size can claim up to 4 GiB, so it is held against the bytes left before the string is
      // allocated.
      if (length > stream->BytesRemaining()) {
        stream->MarkFailed();
        return {};
      }
      std::string text(length, '\0');
      stream->ReadBytes(reinterpret_cast<uint8_t*>(text.data()), length);
      return EncodableValue(std::move(text));
    }
    case ValueType::kUint8List:
      // ReadSize is an argument and therefore finishes before ReadElements skips the padding,
      // which matches the order written.
      return EncodableValue(ReadElements<uint8_t>(ReadSize(stream), stream));
    case ValueType::kInt32List:
      return EncodableValue(ReadElements<int32_t>(ReadSize(stream), stream));
    case ValueType::kInt64List:
      return EncodableValue(ReadElements<int64_t>(ReadSize(stream), stream));
    case ValueType::kFloat64List:
      return EncodableValue(ReadElements<double>(ReadSize(stream), stream));
    case ValueType::kFloat32List:
      return EncodableValue(ReadElements<float>(ReadSize(stream), stream));
    case ValueType::kList: {
      // Every element takes at least its type byte.
      const size_t count = ReadSize(stream);
      if (count > stream->BytesRemaining()) {
        stream->MarkFailed();
        return {};
      }
      EncodableList list;
      list.reserve(count);
      // Stops at the first failure; ReadValue then discards what was gathered.
      for (size_t i = 0; i < count && !stream->HasFailed(); ++i) {
        list.push_back(ReadValue(stream));
      }
      return EncodableValue(std::move(list));
    }
    case ValueType::kMap: {
      // Every entry takes at least two type bytes.
      const size_t count = ReadSize(stream);
      if (count > stream->BytesRemaining() / 2) {
        stream->MarkFailed();
        return {};
      }
      EncodableMap map;
      for (size_t i = 0; i < count && !stream->HasFailed(); ++i) {
        // Two statements fix the order, key before value; as arguments of one call they could be
        // evaluated either way round.
        EncodableValue key = ReadValue(stream);
        EncodableValue value = ReadValue(stream);
        // For a repeated key the last entry wins.
        map.insert_or_assign(std::move(key), std::move(value));
      }
      return EncodableValue(std::move(map));
    }
    case ValueType::kLargeInt:
    // Bytes from 15 to 255 name no enumerator and end here. Their length is unknown, so they
    // cannot be skipped.
    default:
      stream->MarkFailed();
      return {};
  }
}

void StandardCodecSerializer::WriteValue(const EncodableValue& value,
                                         ByteStreamWriter* stream) const {
  // The branch follows the stored type, not the number's magnitude: an int64_t of 5 still takes
  // eight bytes, so it is read back as an int64_t.
  std::visit(
      [this, stream](const auto& content) {
        using Kind = std::decay_t<decltype(content)>;
        if constexpr (std::is_same_v<Kind, std::monostate>) {
          WriteType(ValueType::kNull, stream);
        } else if constexpr (std::is_same_v<Kind, bool>) {
          WriteType(content ? ValueType::kTrue : ValueType::kFalse, stream);
        } else if constexpr (std::is_same_v<Kind, int32_t>) {
          WriteType(ValueType::kInt32, stream);
          stream->WriteInt32(content);
        } else if constexpr (std::is_same_v<Kind, int64_t>) {
          WriteType(ValueType::kInt64, stream);
          stream->WriteInt64(content);
        } else if constexpr (std::is_same_v<Kind, double>) {
          WriteType(ValueType::kFloat64, stream);
          // Must match the alignment in ReadValueOfType, or the reader would take padding for
          // content.
          stream->WriteAlignment(8);
          stream->WriteDouble(content);
        } else if constexpr (std::is_same_v<Kind, std::string>) {
          WriteType(ValueType::kString, stream);
          WriteSize(content.size(), stream);
          stream->WriteBytes(reinterpret_cast<const uint8_t*>(content.data()), content.size());
        } else if constexpr (std::is_same_v<Kind, std::vector<uint8_t>>) {
          WriteType(ValueType::kUint8List, stream);
          WriteSize(content.size(), stream);
          WriteElements(content, stream);
        } else if constexpr (std::is_same_v<Kind, std::vector<int32_t>>) {
          WriteType(ValueType::kInt32List, stream);
          WriteSize(content.size(), stream);
          WriteElements(content, stream);
        } else if constexpr (std::is_same_v<Kind, std::vector<int64_t>>) {
          WriteType(ValueType::kInt64List, stream);
          WriteSize(content.size(), stream);
          WriteElements(content, stream);
        } else if constexpr (std::is_same_v<Kind, std::vector<double>>) {
          WriteType(ValueType::kFloat64List, stream);
          WriteSize(content.size(), stream);
          WriteElements(content, stream);
        } else if constexpr (std::is_same_v<Kind, std::vector<float>>) {
          WriteType(ValueType::kFloat32List, stream);
          WriteSize(content.size(), stream);
          WriteElements(content, stream);
        } else if constexpr (std::is_same_v<Kind, EncodableList>) {
          WriteType(ValueType::kList, stream);
          WriteSize(content.size(), stream);
          for (const EncodableValue& element : content) {
            WriteValue(element, stream);
          }
        } else if constexpr (std::is_same_v<Kind, EncodableMap>) {
          WriteType(ValueType::kMap, stream);
          WriteSize(content.size(), stream);
          // Key and value follow each other with no marker between entries; the reader relies on
          // the count alone.
          for (const auto& [key, element] : content) {
            WriteValue(key, stream);
            WriteValue(element, stream);
          }
        } else {
          static_assert(sizeof(Kind) == 0, "every kind of EncodableValue needs a wire form");
        }
      },
      static_cast<const EncodableVariant&>(value));
}

// On a stream that has run out this returns 0 with the failure set, so callers need no check of
// their own here.
size_t StandardCodecSerializer::ReadSize(ByteStreamReader* stream) const {
  const uint8_t first = stream->ReadByte();
  if (first < 254) {
    return first;
  }
  if (first == 254) {
    uint8_t bytes[2] = {};
    stream->ReadBytes(bytes, sizeof(bytes));
    // Low byte first: 254, 0x2C, 0x01 gives 0x2C + 0x100, which is 300.
    return static_cast<size_t>(bytes[0]) | static_cast<size_t>(bytes[1]) << 8;
  }
  // Without the cast to unsigned, a size above 2^31 - 1 would be negative and widen to an enormous
  // size_t.
  return static_cast<uint32_t>(stream->ReadInt32());
}

void StandardCodecSerializer::WriteSize(size_t size, ByteStreamWriter* stream) const {
  // 254 and 255 announce the longer forms, so one byte serves sizes up to 253. A size of 254
  // becomes FE FE 00, and 70000 becomes FF 70 11 01 00.
  if (size < 254) {
    stream->WriteByte(static_cast<uint8_t>(size));
  } else if (size <= 0xFFFF) {
    stream->WriteByte(254);
    const uint8_t bytes[2] = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8)};
    stream->WriteBytes(bytes, sizeof(bytes));
  } else if (size <= std::numeric_limits<uint32_t>::max()) {
    stream->WriteByte(255);
    stream->WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(size)));
  } else {
    // Cut short, the length would describe a different message.
    throw std::length_error("value too long for the standard message format");
  }
}

}  // namespace flutter
