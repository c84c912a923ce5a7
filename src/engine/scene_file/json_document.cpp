#include "engine/scene_file/json_document.h"

#include <charconv>
#include <cstdio>

namespace br::engine::scene_file {

// ---------------------------------------------------------------- values

bool Json::boolean() const { return doc_ && doc_->nodes_[node_].boolean; }
std::int64_t Json::integer() const { return is_number_integer() ? doc_->nodes_[node_].integer : 0; }

double Json::number() const {
    if (is_number_integer()) return static_cast<double>(doc_->nodes_[node_].integer);
    return is_number_float() ? doc_->nodes_[node_].number : 0;
}

std::string_view Json::string() const {
    if (!is_string()) return {};
    const auto& n = doc_->nodes_[node_];
    return {n.text, n.count};
}

std::string_view Json::numberText() const {
    if (!is_number()) return {};
    const auto& n = doc_->nodes_[node_];
    return std::string_view(doc_->source_).substr(n.first, n.count);
}


Json Json::operator[](size_t index) const {
    if (!is_array() || index >= size()) return {};
    return Json(doc_, doc_->elements_[doc_->nodes_[node_].first + index]);
}

std::string_view Json::key(size_t index) const {
    if (!is_object() || index >= size()) return {};
    const auto& m = doc_->members_[doc_->nodes_[node_].first + index];
    return {m.key, m.keyLength};
}

Json Json::value(size_t index) const {
    if (!is_object() || index >= size()) return {};
    return Json(doc_, doc_->members_[doc_->nodes_[node_].first + index].value);
}

std::optional<Json> Json::find(std::string_view k) const {
    for (size_t i = 0, n = size(); is_object() && i < n; ++i)
        if (key(i) == k) return value(i);
    return std::nullopt;
}

namespace {
void quote(std::string_view s, std::string& out) {
    out += '"';
    for (char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}
}  // namespace

void Json::dumpTo(std::string& out) const {
    switch (type()) {
        case Type::Null: out += "null"; break;
        case Type::Bool: out += boolean() ? "true" : "false"; break;
        case Type::Integer:
        case Type::Float: out += numberText(); break;
        case Type::String: quote(string(), out); break;
        case Type::Array:
            out += '[';
            for (size_t i = 0; i < size(); ++i) {
                if (i) out += ',';
                (*this)[i].dumpTo(out);
            }
            out += ']';
            break;
        case Type::Object:
            out += '{';
            for (size_t i = 0; i < size(); ++i) {
                if (i) out += ',';
                quote(key(i), out);
                out += ':';
                value(i).dumpTo(out);
            }
            out += '}';
            break;
    }
}

std::string Json::dump() const {
    std::string out;
    dumpTo(out);
    return out;
}

// ---------------------------------------------------------------- building

Json JsonDocument::makeObject(const std::vector<Member>& members) {
    Node node;
    node.type = Json::Type::Object;
    node.first = static_cast<std::uint32_t>(members_.size());
    node.count = static_cast<std::uint32_t>(members.size());
    for (const Member& m : members)
        members_.push_back({m.key.data(), static_cast<std::uint32_t>(m.key.size()), m.value.node_});
    nodes_.push_back(node);
    return Json(this, static_cast<std::uint32_t>(nodes_.size() - 1));
}

Json JsonDocument::makeArray(const std::vector<Json>& elements) {
    Node node;
    node.type = Json::Type::Array;
    node.first = static_cast<std::uint32_t>(elements_.size());
    node.count = static_cast<std::uint32_t>(elements.size());
    for (const Json& e : elements) elements_.push_back(e.node_);
    nodes_.push_back(node);
    return Json(this, static_cast<std::uint32_t>(nodes_.size() - 1));
}

Json JsonDocument::makeString(std::string text) {
    Node node;
    node.type = Json::Type::String;
    const std::string& stored = strings_.emplace_back(std::move(text));
    node.text = stored.data();
    node.count = static_cast<std::uint32_t>(stored.size());
    nodes_.push_back(node);
    return Json(this, static_cast<std::uint32_t>(nodes_.size() - 1));
}

// ---------------------------------------------------------------- parsing

class JsonParser {
public:
    explicit JsonParser(JsonDocument& doc) : doc_(doc), text_(doc.source_) {}

    bool run(std::string& error) {
        skipSpace();
        std::uint32_t root = 0;
        bool fine = value(root, 0);
        if (fine) {
            skipSpace();
            if (at_ < text_.size()) fail("text after the end of the document");
        }
        if (!problem_.empty()) {
            error = locate() + problem_;
            return false;
        }
        doc_.root_ = root;
        return true;
    }

private:
    static constexpr int kMaxDepth = 256;

    bool fail(std::string what) {
        if (problem_.empty()) {
            problem_ = std::move(what);
            failedAt_ = at_;
        }
        return false;
    }

    std::string locate() const {
        size_t line = 1, column = 1;
        for (size_t i = 0; i < failedAt_ && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) {
                ++column;  // columns count characters, not the bytes of one
            }
        }
        return "bad JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
    }

    std::string got() const {
        if (at_ >= text_.size()) return "the end of the text";
        const unsigned char c = static_cast<unsigned char>(text_[at_]);
        if (c >= 0x21 && c < 0x7F) return std::string("'") + static_cast<char>(c) + "'";
        char buf[16];
        std::snprintf(buf, sizeof buf, "byte 0x%02X", c);
        return buf;
    }

    void skipSpace() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
            ++at_;
        }
    }

    std::uint32_t add(const JsonDocument::Node& node) {
        doc_.nodes_.push_back(node);
        return static_cast<std::uint32_t>(doc_.nodes_.size() - 1);
    }

    bool literal(std::string_view word) {
        if (text_.compare(at_, word.size(), word) != 0) return fail("expected a value, got " + got());
        at_ += word.size();
        return true;
    }

    bool value(std::uint32_t& out, int depth) {
        if (at_ >= text_.size()) return fail("unexpected end of the text; expected a value");
        JsonDocument::Node node;
        switch (text_[at_]) {
            case '{': return object(out, depth);
            case '[': return array(out, depth);
            case '"': {
                node.type = Json::Type::String;
                std::string_view text;
                if (!string(text)) return false;
                node.text = text.data();
                node.count = static_cast<std::uint32_t>(text.size());
                out = add(node);
                return true;
            }
            case 't':
            case 'f':
                node.type = Json::Type::Bool;
                node.boolean = text_[at_] == 't';
                if (!literal(node.boolean ? "true" : "false")) return false;
                out = add(node);
                return true;
            case 'n':
                if (!literal("null")) return false;
                out = add(node);
                return true;
            default:
                if (text_[at_] == '-' || (text_[at_] >= '0' && text_[at_] <= '9')) return number(out);
                return fail("expected a value, got " + got());
        }
    }

    bool number(std::uint32_t& out) {
        const size_t start = at_;
        auto digit = [&] { return at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9'; };
        if (text_[at_] == '-') ++at_;
        if (!digit()) return fail("invalid number");
        if (text_[at_] == '0') {
            ++at_;
            if (digit()) return fail("invalid number: no leading zeros");
        } else {
            while (digit()) ++at_;
        }
        bool integral = true;
        if (at_ < text_.size() && text_[at_] == '.') {
            integral = false;
            ++at_;
            if (!digit()) return fail("invalid number: digits must follow '.'");
            while (digit()) ++at_;
        }
        bool negativeExponent = false;
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            integral = false;
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) negativeExponent = text_[at_++] == '-';
            if (!digit()) return fail("invalid number: digits must follow the exponent");
            while (digit()) ++at_;
        }
        JsonDocument::Node node;
        node.first = static_cast<std::uint32_t>(start);
        node.count = static_cast<std::uint32_t>(at_ - start);
        const char* begin = text_.data() + start;
        const char* end = text_.data() + at_;
        if (integral) {
            std::int64_t i = 0;
            if (std::from_chars(begin, end, i).ec == std::errc{}) {
                node.type = Json::Type::Integer;
                node.integer = i;
                out = add(node);
                return true;
            }
        }
        // Integers beyond 64 bits are kept as floats; range checks refuse them later.
        double d = 0;
        const auto result = std::from_chars(begin, end, d);
        if (result.ec == std::errc::result_out_of_range) {
            if (!negativeExponent) {
                at_ = start;
                return fail("number " + std::string(begin, end) + " is too large");
            }
            d = 0;  // too small to tell from zero
        }
        node.type = Json::Type::Float;
        node.number = d;
        out = add(node);
        return true;
    }

    static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool hex4(unsigned& out) {
        if (at_ + 4 > text_.size()) return fail("invalid \\u escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hex(text_[at_ + static_cast<size_t>(i)]);
            if (h < 0) return fail("invalid \\u escape");
            out = out * 16 + static_cast<unsigned>(h);
        }
        at_ += 4;
        return true;
    }

    static void utf8(unsigned cp, std::string& out) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // One UTF-8 sequence starting at at_ (a byte >= 0x80); advances past it.
    bool utf8Sequence() {
        const auto byte = [&](size_t i) { return static_cast<unsigned char>(text_[i]); };
        const unsigned char c = byte(at_);
        size_t length = 0;
        unsigned cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07;
        } else {
            return fail("invalid UTF-8 in a string");
        }
        if (at_ + length > text_.size()) return fail("invalid UTF-8 in a string");
        for (size_t i = 1; i < length; ++i) {
            if ((byte(at_ + i) & 0xC0) != 0x80) return fail("invalid UTF-8 in a string");
            cp = (cp << 6) | (byte(at_ + i) & 0x3F);
        }
        if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return fail("invalid UTF-8 in a string");
        at_ += length;
        return true;
    }

    bool string(std::string_view& out) {
        const size_t open = at_++;
        const size_t start = at_;
        // Fast path: no escapes, the value is a view of the source.
        while (at_ < text_.size()) {
            const unsigned char c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                out = std::string_view(text_).substr(start, at_ - start);
                ++at_;
                return true;
            }
            if (c == '\\') break;
            if (c < 0x20) return fail("unescaped control character in a string");
            if (c >= 0x80) {
                if (!utf8Sequence()) return false;
            } else {
                ++at_;
            }
        }
        std::string decoded(text_, start, at_ - start);
        while (at_ < text_.size()) {
            const unsigned char c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                ++at_;
                out = doc_.strings_.emplace_back(std::move(decoded));
                return true;
            }
            if (c < 0x20) return fail("unescaped control character in a string");
            if (c >= 0x80) {
                const size_t from = at_;
                if (!utf8Sequence()) return false;
                decoded.append(text_, from, at_ - from);
                continue;
            }
            if (c != '\\') {
                decoded += static_cast<char>(c);
                ++at_;
                continue;
            }
            if (++at_ >= text_.size()) break;
            const char e = text_[at_++];
            switch (e) {
                case '"': decoded += '"'; break;
                case '\\': decoded += '\\'; break;
                case '/': decoded += '/'; break;
                case 'b': decoded += '\b'; break;
                case 'f': decoded += '\f'; break;
                case 'n': decoded += '\n'; break;
                case 'r': decoded += '\r'; break;
                case 't': decoded += '\t'; break;
                case 'u': {
                    const size_t escapeAt = at_ - 2;
                    unsigned cp = 0;
                    if (!hex4(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        unsigned low = 0;
                        if (text_.compare(at_, 2, "\\u") != 0) {
                            at_ = escapeAt;
                            return fail("invalid \\u escape: a lone surrogate");
                        }
                        at_ += 2;
                        if (!hex4(low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF) {
                            at_ = escapeAt;
                            return fail("invalid \\u escape: a lone surrogate");
                        }
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        at_ = escapeAt;
                        return fail("invalid \\u escape: a lone surrogate");
                    }
                    utf8(cp, decoded);
                    break;
                }
                default: at_ -= 2; return fail("invalid escape in a string");
            }
        }
        at_ = open;
        return fail("unterminated string");
    }

    bool array(std::uint32_t& out, int depth) {
        if (depth >= kMaxDepth) return fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        ++at_;  // '['
        const size_t mark = elementStack_.size();
        skipSpace();
        if (at_ < text_.size() && text_[at_] == ']') {
            ++at_;
        } else {
            while (true) {
                std::uint32_t element = 0;
                if (!value(element, depth + 1)) return false;
                elementStack_.push_back(element);
                skipSpace();
                if (at_ < text_.size() && text_[at_] == ',') {
                    ++at_;
                    skipSpace();
                    if (at_ < text_.size() && text_[at_] == ']') return fail("expected a value after ',', got ']'");
                    continue;
                }
                if (at_ < text_.size() && text_[at_] == ']') {
                    ++at_;
                    break;
                }
                return fail("expected ',' or ']' after an array element, got " + got());
            }
        }
        JsonDocument::Node node;
        node.type = Json::Type::Array;
        node.first = static_cast<std::uint32_t>(doc_.elements_.size());
        node.count = static_cast<std::uint32_t>(elementStack_.size() - mark);
        doc_.elements_.insert(doc_.elements_.end(), elementStack_.begin() + static_cast<std::ptrdiff_t>(mark),
                              elementStack_.end());
        elementStack_.resize(mark);
        out = add(node);
        return true;
    }

    bool object(std::uint32_t& out, int depth) {
        if (depth >= kMaxDepth) return fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        ++at_;  // '{'
        const size_t mark = memberStack_.size();
        skipSpace();
        if (at_ < text_.size() && text_[at_] == '}') {
            ++at_;
        } else {
            while (true) {
                if (at_ >= text_.size() || text_[at_] != '"')
                    return fail("expected a string key, got " + got());
                const size_t keyAt = at_;
                std::string_view key;
                if (!string(key)) return false;
                for (size_t i = mark; i < memberStack_.size(); ++i)
                    if (std::string_view(memberStack_[i].key, memberStack_[i].keyLength) == key) {
                        at_ = keyAt;
                        return fail("key \"" + std::string(key) + "\" appears twice in one object");
                    }
                skipSpace();
                if (at_ >= text_.size() || text_[at_] != ':') return fail("expected ':' after a key, got " + got());
                ++at_;
                skipSpace();
                std::uint32_t v = 0;
                if (!value(v, depth + 1)) return false;
                memberStack_.push_back({key.data(), static_cast<std::uint32_t>(key.size()), v});
                skipSpace();
                if (at_ < text_.size() && text_[at_] == ',') {
                    ++at_;
                    skipSpace();
                    if (at_ < text_.size() && text_[at_] == '}') return fail("expected a string key after ',', got '}'");
                    continue;
                }
                if (at_ < text_.size() && text_[at_] == '}') {
                    ++at_;
                    break;
                }
                return fail("expected ',' or '}' after an object member, got " + got());
            }
        }
        JsonDocument::Node node;
        node.type = Json::Type::Object;
        node.first = static_cast<std::uint32_t>(doc_.members_.size());
        node.count = static_cast<std::uint32_t>(memberStack_.size() - mark);
        doc_.members_.insert(doc_.members_.end(), memberStack_.begin() + static_cast<std::ptrdiff_t>(mark),
                             memberStack_.end());
        memberStack_.resize(mark);
        out = add(node);
        return true;
    }

    JsonDocument& doc_;
    const std::string& text_;
    size_t at_ = 0;
    std::string problem_;
    size_t failedAt_ = 0;
    std::vector<std::uint32_t> elementStack_;
    std::vector<JsonDocument::StoredMember> memberStack_;
};

bool JsonDocument::parse(std::string text, std::string& error) {
    // Offsets into the text are kept in 32 bits.
    if (text.size() >= 0xFFFFFFFFu) {
        error = "bad JSON: the text is larger than 4 GB";
        return false;
    }
    source_ = std::move(text);
    strings_.clear();
    nodes_.assign(1, Node{});
    elements_.clear();
    members_.clear();
    root_ = 0;
    // Roughly one value per 10 bytes in scene files; reserving avoids most regrowth.
    nodes_.reserve(source_.size() / 10 + 16);
    elements_.reserve(source_.size() / 40 + 16);
    members_.reserve(source_.size() / 20 + 16);
    JsonParser parser(*this);
    return parser.run(error);
}

}  // namespace br::engine::scene_file
