#include "engine/scene_file/scene_json.h"

#include <cmath>

namespace br::engine::scene_file {

std::string shortDump(const Json& value) {
    std::string text = value.dump();
    constexpr size_t kMax = 40;
    if (text.size() > kMax) text = text.substr(0, kMax - 3) + "...";
    return text;
}

std::string describeJson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: {
            const double d = value.get<double>();
            return d == std::trunc(d) ? "a number" : shortDump(value) + " (a number with a fraction)";
        }
        default: return "an unreadable value";
    }
}

namespace {

// nlohmann's message without its "[json.exception.parse_error.101] parse error at line 1, column 2: "
// prefix; we give line and column ourselves.
std::string parseDetail(const std::string& what) {
    const size_t at = what.find("parse error");
    if (at == std::string::npos) return what;
    const size_t colon = what.find(": ", at);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

bool parseJson(std::string_view text, Json& out, std::string& error) {
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::parse_error& e) {
        // e.byte is the 1-based position of the last character read: the end of the token that
        // stopped the parser.
        const size_t end = std::min(text.size(), e.byte == 0 ? size_t{0} : e.byte - 1);
        size_t line = 1, column = 1;
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        error = "bad JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                parseDetail(e.what());
        return false;
    }
}

}  // namespace br::engine::scene_file
