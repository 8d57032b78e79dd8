// engine/core/utf8.h — text from outside (a save file, a driver line) made into valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace tf {

/// `text` with every byte that does not begin a well-formed UTF-8 sequence (a stray continuation
/// byte, an overlong form, a surrogate, a sequence cut short, a code point past U+10FFFF) replaced
/// by U+FFFD; valid text comes back unchanged.
std::string valid_utf8(std::string_view text);

}  // namespace tf
