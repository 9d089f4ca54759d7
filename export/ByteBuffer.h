/*
 * Composes file contents by appending to a byte vector that the caller owns; the wider writes are
 * built from the single-byte one, so the result does not depend on the machine's byte order.
 */
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace tolvane {

using Bytes = std::vector<std::uint8_t>;

// Appends integers in the byte orders the file formats use.
class ByteWriter {
 public:
  // Only a reference is kept, so the vector must outlive the writer.
  explicit ByteWriter(Bytes& out) : out_(out) {}

  void u8(std::uint8_t v) { out_.push_back(v); }
  void u16le(std::uint16_t v) {
    u8(std::uint8_t(v));
    u8(std::uint8_t(v >> 8));
  }
  void u32le(std::uint32_t v) {
    u16le(std::uint16_t(v));
    u16le(std::uint16_t(v >> 16));
  }
  void u32be(std::uint32_t v) {
    u8(std::uint8_t(v >> 24));
    u8(std::uint8_t(v >> 16));
    u8(std::uint8_t(v >> 8));
    u8(std::uint8_t(v));
  }
  // The source must not lie inside the vector being appended to.
  void bytes(const std::uint8_t* data, std::size_t size) { out_.insert(out_.end(), data, data + size); }
  void text(std::string_view s) {
    for (char c : s) u8(std::uint8_t(c));
  }

 private:
  Bytes& out_;
};

}  // namespace tolvane
