/*
 * Serves reads from a bounded block of bytes and appends writes to a vector. A read that would
 * pass the end sets a failure flag that is not cleared here; later reads yield zeros, so a caller
 * can run a series of reads and check once. Both sides count alignment from the start of the
 * buffer, so padding written is padding skipped.
 */
#include "flutter/byte_buffer_streams.h"

#include <algorithm>
#include <cstring>

namespace flutter {

ByteBufferStreamReader::ByteBufferStreamReader(const uint8_t* bytes, size_t size)
    : bytes_(bytes), size_(bytes != nullptr ? size : 0) {}

uint8_t ByteBufferStreamReader::ReadByte() {
  if (failed_ || location_ >= size_) {
    failed_ = true;
    return 0;
  }
  return bytes_[location_++];
}

void ByteBufferStreamReader::ReadBytes(uint8_t* buffer, size_t length) {
  // location_ never exceeds size_, so the subtraction cannot wrap, whereas location_ + length
  // could for a huge length.
  if (failed_ || length > size_ - location_) {
    failed_ = true;
    std::fill_n(buffer, length, uint8_t{0});
    return;
  }
  if (length > 0) {
    std::memcpy(buffer, bytes_ + location_, length);
    location_ += length;
  }
}

void ByteBufferStreamReader::ReadAlignment(uint8_t alignment) {
  if (alignment < 2) {
    return;
  }
  const size_t misalignment = location_ % alignment;
  if (misalignment == 0) {
    return;
  }
  // At location 5 with alignment 4 the misalignment is 1, so 3 bytes are skipped.
  const size_t padding = alignment - misalignment;
  if (failed_ || padding > size_ - location_) {
    failed_ = true;
    return;
  }
  location_ += padding;
}

size_t ByteBufferStreamReader::BytesRemaining() const {
  return failed_ ? 0 : size_ - location_;
}

bool ByteBufferStreamReader::HasFailed() const {
  return failed_;
}

void ByteBufferStreamReader::MarkFailed() {
  failed_ = true;
}

ByteBufferStreamWriter::ByteBufferStreamWriter(std::vector<uint8_t>* buffer) : buffer_(buffer) {}

void ByteBufferStreamWriter::WriteByte(uint8_t byte) {
  buffer_->push_back(byte);
}

void ByteBufferStreamWriter::WriteBytes(const uint8_t* bytes, size_t length) {
  if (length > 0) {
    buffer_->insert(buffer_->end(), bytes, bytes + length);
  }
}

void ByteBufferStreamWriter::WriteAlignment(uint8_t alignment) {
  if (alignment < 2) {
    return;
  }
  const size_t misalignment = buffer_->size() % alignment;
  if (misalignment != 0) {
    buffer_->insert(buffer_->end(), alignment - misalignment, uint8_t{0});
  }
}

}  // namespace flutter
