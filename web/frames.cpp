/*
 * Packs a list of byte strings into one buffer and splits such a buffer again. Both directions go
 * through the same pair of number helpers, and decoding carries one offset from read to read,
 * giving up at the first mismatch.
 */
#include "web/frames.h"

#include <cstdint>

namespace lotvista::web {
namespace {

void put_number(std::string& out, std::uint32_t n) {
  for (int k = 0; k < 4; ++k) out += static_cast<char>((n >> (8 * k)) & 0xFF);
}

// Needs at <= bytes.size(), or the subtraction wraps round; at moves only on success.
bool take_number(std::string_view bytes, std::size_t& at, std::uint32_t& n) {
  if (bytes.size() - at < 4) return false;
  n = 0;
  // Without the unsigned char cast, bytes from 0x80 up could sign-extend over the higher ones.
  // Bytes 2C 01 00 00 give 0x2C + 0x100 = 300.
  for (int k = 0; k < 4; ++k) n |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
  at += 4;
  return true;
}

}  // namespace

std::string encode_frames(const std::vector<std::string>& items) {
  std::string out;
  put_number(out, static_cast<std::uint32_t>(items.size()));
  for (const std::string& item : items) {
    put_number(out, static_cast<std::uint32_t>(item.size()));
    out += item;
  }
  return out;
}

std::optional<std::vector<std::string_view>> decode_frames(std::string_view bytes) {
  std::size_t at = 0;
  std::uint32_t count = 0;
  if (!take_number(bytes, at, count)) return std::nullopt;
  // Every item takes four bytes at least, so a count past that is not whole.
  if (count > (bytes.size() - at) / 4) return std::nullopt;
  std::vector<std::string_view> items;
  items.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    std::uint32_t size = 0;
    // Compared with the bytes left, since at + size could overflow a 32-bit size_t.
    if (!take_number(bytes, at, size) || bytes.size() - at < size) return std::nullopt;
    items.push_back(bytes.substr(at, size));
    at += size;
  }
  if (at != bytes.size()) return std::nullopt;
  return items;
}

std::string encode_reply(const std::map<std::string, std::string>& fields) {
  std::vector<std::string> items;
  for (const auto& [name, value] : fields) {
    items.push_back(name);
    items.push_back(value);
  }
  return encode_frames(items);
}

}  // namespace lotvista::web
