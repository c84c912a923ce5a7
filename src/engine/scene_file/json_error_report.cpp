#include "engine/scene_file/json_error_report.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_set>
#include <vector>

namespace br::engine::scene_file {
namespace {

using nlohmann::json;

struct Problem {
    size_t at;  // byte offset where the offending token starts
    std::string what;
};

// nlohmann's syntax errors read "... syntax error while parsing CONTEXT - DETAIL", DETAIL being
// "unexpected TOKEN[; expected WHAT]" for a token in the wrong place, or "MESSAGE; last read:
// 'TEXT'[; expected WHAT]" for a token that could not be read.
struct SyntaxError {
    std::string_view context;     // "value", "object key", "object separator", "object" or "array"
    std::string_view unexpected;  // the misplaced token's name: "']'", "number literal", ...
    std::string_view unreadable;  // why a token could not be read: "invalid literal", ...
    bool afterTheEnd = false;     // a whole value was followed by more text
};

std::optional<SyntaxError> splitMessage(std::string_view message) {
    constexpr std::string_view kLead = "syntax error while parsing ";
    const size_t lead = message.find(kLead);
    if (lead == std::string_view::npos) return std::nullopt;
    message.remove_prefix(lead + kLead.size());
    const size_t dash = message.find(" - ");
    if (dash == std::string_view::npos) return std::nullopt;
    SyntaxError e;
    e.context = message.substr(0, dash);
    std::string_view detail = message.substr(dash + 3);
    e.afterTheEnd = detail.ends_with("; expected end of input");
    constexpr std::string_view kUnexpected = "unexpected ";
    if (detail.starts_with(kUnexpected)) {
        detail.remove_prefix(kUnexpected.size());
        e.unexpected = detail.substr(0, detail.find("; expected "));
    } else {
        e.unreadable = detail.substr(0, detail.find("; last read: '"));
    }
    return e;
}

// An iterator over the text that records how far nlohmann's reader has read, so that the checks
// its reader leaves to us (keys given twice, nesting, integers beyond 64 bits) know where they are.
class ReadingCursor {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    ReadingCursor(const char* at, const char** readUpTo) : at_(at), readUpTo_(readUpTo) {}
    reference operator*() const { return *at_; }
    ReadingCursor& operator++() {
        *readUpTo_ = ++at_;
        return *this;
    }
    ReadingCursor operator++(int) {
        ReadingCursor before = *this;
        ++*this;
        return before;
    }
    bool operator==(const ReadingCursor& other) const { return at_ == other.at_; }

private:
    const char* at_;
    const char** readUpTo_;
};

// nlohmann's SAX interface: reads the text, stops at the first problem and says where it is.
class ProblemFinder {
public:
    ProblemFinder(std::string_view text, const char* const* readUpTo) : text_(text), readUpTo_(readUpTo) {}
    const std::optional<Problem>& problem() const { return problem_; }

    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const json::string_t& written) {
        // nlohmann reads an integer beyond 64 bits as a float; the fast reader refuses it.
        if (written.find_first_of(".eE") != std::string::npos) return true;
        return fail(numberStart(written),
                    "integer " + written + " does not fit 64 bits; write it with a fraction or an exponent");
    }
    bool string(json::string_t&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) {
        keys_.emplace_back();
        return enter();
    }
    bool end_object() {
        keys_.pop_back();
        --depth_;
        return true;
    }
    bool start_array(std::size_t) { return enter(); }
    bool end_array() {
        --depth_;
        return true;
    }
    bool key(json::string_t& key) {
        if (keys_.back().insert(key).second) return true;
        return fail(keyStart(), "key \"" + key + "\" appears twice in one object");
    }
    bool parse_error(std::size_t read, const std::string& token, const json::exception& error) {
        problem_ = describe(read, token, error);
        return false;
    }

private:
    size_t readSoFar() const { return static_cast<size_t>(*readUpTo_ - text_.data()); }

    bool fail(size_t at, std::string what) {
        problem_ = Problem{at, std::move(what)};
        return false;
    }

    bool enter() {
        if (++depth_ <= kMaxJsonDepth) return true;
        return fail(readSoFar() - 1, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }

    bool escaped(size_t at) const {
        size_t backslashes = 0;
        while (backslashes < at && text_[at - 1 - backslashes] == '\\') ++backslashes;
        return backslashes % 2 == 1;
    }

    // The reader has just read a key's closing quote; inside a string every quote is escaped.
    size_t keyStart() const {
        size_t at = readSoFar() - 1;
        do --at;
        while (text_[at] != '"' || escaped(at));
        return at;
    }

    // The reader has read one character past the number, unless the number ends the text.
    size_t numberStart(const std::string& written) const {
        const size_t read = readSoFar();
        if (read > written.size() && text_.substr(read - written.size() - 1, written.size()) == written)
            return read - written.size() - 1;
        return read - written.size();
    }

    std::string shown(size_t at) const {
        if (at >= text_.size()) return "the end of the text";
        const unsigned char c = static_cast<unsigned char>(text_[at]);
        if (c >= 0x21 && c < 0x7F) return std::string("'") + static_cast<char>(c) + "'";
        char buf[16];
        std::snprintf(buf, sizeof buf, "byte 0x%02X", c);
        return buf;
    }

    // `read` counts the characters the reader took, a last one at the end of the text included;
    // `token` is the text of the token it was reading, kept from its start for strings and numbers.
    Problem describe(size_t read, const std::string& token, const json::exception& error) const {
        const size_t stop = std::min(read, text_.size() + 1) - (read > 0 ? 1 : 0);  // where it stopped
        if (error.id == 406) return {read - token.size(), "number " + token + " is too large"};
        const std::optional<SyntaxError> e = splitMessage(error.what());
        if (!e) {
            const std::string_view what = error.what();
            const size_t colon = what.find(": ");
            return {stop, std::string(colon == std::string_view::npos ? what : what.substr(colon + 2))};
        }
        if (!e->unreadable.empty()) return unreadable(*e, read, stop, token);
        return misplaced(*e, read, stop, token);
    }

    // nlohmann's reader stopped inside a token; where each kind of problem is best shown.
    Problem unreadable(const SyntaxError& e, size_t read, size_t stop, const std::string& token) const {
        const auto is = [&](std::string_view prefix) { return e.unreadable.starts_with(prefix); };
        if (is("invalid string: control character")) return {stop, "unescaped control character in a string"};
        if (is("invalid string: ill-formed UTF-8")) return {utf8SequenceStart(stop), "invalid UTF-8 in a string"};
        if (is("invalid string: missing closing quote"))
            return {std::min(read, text_.size()) - token.size(), "unterminated string"};
        if (is("invalid string: forbidden character after backslash")) return {stop - 1, "invalid escape in a string"};
        if (is("invalid string: '\\u' must be followed")) return {escapeStart(stop, 2, 5, false), "invalid \\u escape"};
        // "\ud800" then no '\\', or no 'u' after it, or a second escape that is no low surrogate
        if (is("invalid string: surrogate U+D800..U+DBFF must be followed"))
            return {escapeStart(stop, 6, 11, true), "invalid \\u escape: a lone surrogate"};
        if (is("invalid string: surrogate U+DC00..U+DFFF must follow"))
            return {stop - 5, "invalid \\u escape: a lone surrogate"};
        if (is("invalid number; expected digit after '-'")) return {stop, "invalid number: digits must follow '-'"};
        if (is("invalid number; expected digit after '.'")) return {stop, "invalid number: digits must follow '.'"};
        if (is("invalid number;")) return {stop, "invalid number: digits must follow the exponent"};
        if (is("invalid literal")) {
            const size_t at = literalStart(stop);
            return {at, expected(e, at)};
        }
        if (is("invalid BOM")) return {0, "expected a value, got " + shown(0)};
        return {stop, std::string(e.unreadable)};
    }

    Problem misplaced(const SyntaxError& e, size_t read, size_t stop, const std::string& token) const {
        const std::string_view name = e.unexpected;
        size_t at = stop;  // one-character tokens and the end of the text
        if (name == "string literal" || name == "number literal") at = read - token.size();
        if (name == "true literal" || name == "null literal") at = read - 4;
        if (name == "false literal") at = read - 5;
        // A number right after a digit: the reader took "0" of "01" as a whole number.
        if (name == "number literal" && at > 0 && isDigit(text_[at - 1]) && isDigit(text_[at]))
            return {at, "invalid number: no leading zeros"};
        return {at, expected(e, at)};
    }

    std::string expected(const SyntaxError& e, size_t at) const {
        const std::string got = shown(at);
        if (e.afterTheEnd) return "text after the end of the document";
        if (e.context == "object key")
            return got == "'}'" ? "expected a string key after ',', got '}'" : "expected a string key, got " + got;
        if (e.context == "object separator") return "expected ':' after a key, got " + got;
        if (e.context == "object") return "expected ',' or '}' after an object member, got " + got;
        if (e.context == "array") return "expected ',' or ']' after an array element, got " + got;
        if (at >= text_.size()) return "unexpected end of the text; expected a value";
        if (got == "']'" && afterComma(at)) return "expected a value after ',', got ']'";
        return "expected a value, got " + got;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    bool afterComma(size_t at) const {
        while (at > 0 && std::string_view(" \t\r\n").find(text_[at - 1]) != std::string_view::npos) --at;
        return at > 0 && text_[at - 1] == ',';
    }

    // The reader stopped at a byte that does not continue the sequence before it, or that begins
    // none; the message points at the sequence's first byte.
    size_t utf8SequenceStart(size_t bad) const {
        for (size_t back = 1; back <= 3 && back <= bad; ++back) {
            const unsigned char c = static_cast<unsigned char>(text_[bad - back]);
            if ((c & 0xC0) == 0x80) continue;
            const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            return length > back ? bad - back : bad;
        }
        return bad;
    }

    // The \u escape (of a high surrogate, if asked) that begins between `nearest` and `furthest`
    // characters before `stop`.
    size_t escapeStart(size_t stop, size_t nearest, size_t furthest, bool highSurrogate) const {
        for (size_t back = nearest; back <= furthest && back <= stop; ++back) {
            const size_t at = stop - back;
            if (text_.substr(at, 2) != "\\u") continue;
            if (!highSurrogate || (at + 3 < text_.size() && (text_[at + 2] == 'd' || text_[at + 2] == 'D') &&
                                   std::string_view("89abAB").find(text_[at + 3]) != std::string_view::npos))
                return at;
        }
        return stop;
    }

    // A misspelt true, false or null is reported at its first letter, any other stray character
    // where it stands. No letter of these words after the first begins one of them, so at most
    // one prefix ends at `bad`.
    size_t literalStart(size_t bad) const {
        for (std::string_view word : {"true", "false", "null"})
            for (size_t n = 1; n < word.size() && n <= bad; ++n)
                if (text_.substr(bad - n, n) == word.substr(0, n)) return bad - n;
        return bad;
    }

    std::string_view text_;
    const char* const* readUpTo_;
    std::optional<Problem> problem_;
    std::vector<std::unordered_set<std::string>> keys_;  // of each open object
    int depth_ = 0;
};

std::string place(std::string_view text, size_t at) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;  // columns count characters, not the bytes of one
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::string describeBadJson(std::string_view text) {
    std::optional<Problem> problem;
    if (text.starts_with("\xEF\xBB\xBF")) {
        problem = Problem{0, "the text starts with a byte order mark; save the file as UTF-8 without one"};
    } else {
        const char* readUpTo = text.data();
        ProblemFinder finder(text, &readUpTo);
        const bool whole = json::sax_parse(ReadingCursor(text.data(), &readUpTo),
                                           ReadingCursor(text.data() + text.size(), &readUpTo), &finder);
        problem = finder.problem();
        // nlohmann takes a NUL byte for the end of the text; the fast reader does not.
        if (whole && !problem) {
            const size_t nul = text.find('\0');
            if (nul != std::string_view::npos) problem = Problem{nul, "text after the end of the document"};
        }
    }
    if (!problem) return "";
    return "bad JSON at " + place(text, problem->at) + ": " + problem->what;
}

}  // namespace br::engine::scene_file
