// The page and the module pass lists of byte strings through memory: a count,
// then each string as its length and its bytes, every number four bytes, least
// significant first. A reply is a list of names and values, read as a map.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lotvista::web {

std::string encode_frames(const std::vector<std::string>& items);
// Nothing when the bytes are not such a list, whole and with nothing after it.
// The strings are views of bytes, which must outlive them: a request is held
// once, however large its files.
std::optional<std::vector<std::string_view>> decode_frames(std::string_view bytes);

// A reply: names and values, alternating.
std::string encode_reply(const std::map<std::string, std::string>& fields);

}  // namespace lotvista::web
