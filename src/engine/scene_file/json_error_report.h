// Why and where a JSON text is refused, for messages of the form "bad JSON at line L, column C:
// what". The fast reader says only that a text is bad; this second, slow reading runs on refused
// texts alone and finds the first problem in file order. Internal to src/engine/scene_file.
#pragma once

#include <string>
#include <string_view>

namespace br::engine::scene_file {

// Arrays and objects may nest this deep; one level more is refused.
inline constexpr int kMaxJsonDepth = 256;

// "bad JSON at line L, column C: what" for the first problem of `text`: a syntax error, a key
// given twice in one object, nesting deeper than kMaxJsonDepth, an integer beyond 64 bits. Empty
// when it finds none.
std::string describeBadJson(std::string_view text);

}  // namespace br::engine::scene_file
