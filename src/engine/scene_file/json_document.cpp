#include "engine/scene_file/json_document.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/scene_file/json_error_report.h"

namespace br::engine::scene_file {

// ---------------------------------------------------------------- values

bool Json::boolean() const { return doc_ && doc_->nodes_[node_].boolean; }
std::int64_t Json::integer() const { return is_number_integer() ? doc_->nodes_[node_].integer : 0; }

double Json::number() const {
    if (!is_number()) return 0;
    const auto& n = doc_->nodes_[node_];
    if (n.type == Type::Integer) return static_cast<double>(n.integer);
    return n.beyondInt64 ? static_cast<double>(n.bigInteger) : n.number;
}

std::string_view Json::string() const {
    if (!is_string()) return {};
    const auto& n = doc_->nodes_[node_];
    return {n.text, n.count};
}

std::string Json::numberText() const {
    if (!is_number()) return {};
    const auto& n = doc_->nodes_[node_];
    char text[40];
    char* end = text;
    if (n.type == Type::Integer) {
        end = std::to_chars(text, text + sizeof text, n.integer).ptr;
    } else if (n.beyondInt64) {
        end = std::to_chars(text, text + sizeof text, n.bigInteger).ptr;
    } else {
        end = std::to_chars(text, text + sizeof text, n.number).ptr;
        // 3.0 would print as 3, which reads back as an integer.
        const std::string_view written(text, static_cast<size_t>(end - text));
        if (written.find_first_of(".e") == std::string_view::npos) {
            *end++ = '.';
            *end++ = '0';
        }
    }
    return std::string(text, end);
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

// ---------------------------------------------------------------- reading

// Copies a value simdjson has parsed into the document's nodes. Keys given twice and nesting
// deeper than kMaxJsonDepth are refused here, simdjson accepting both.
class JsonBuilder {
public:
    explicit JsonBuilder(JsonDocument& doc) : doc_(doc) {}

    bool build(simdjson::dom::element value, std::uint32_t& out, int depth) {
        using simdjson::dom::element_type;
        JsonDocument::Node node;
        switch (value.type()) {
            case element_type::ARRAY: return array(value.get_array().value_unsafe(), out, depth);
            case element_type::OBJECT: return object(value.get_object().value_unsafe(), out, depth);
            case element_type::INT64:
                node.type = Json::Type::Integer;
                node.integer = value.get_int64().value_unsafe();
                break;
            case element_type::UINT64: {
                // Above INT64_MAX (smaller ones come as INT64): a float, so range checks refuse it by value.
                const std::uint64_t u = value.get_uint64().value_unsafe();
                if (u <= static_cast<std::uint64_t>(INT64_MAX)) {
                    node.type = Json::Type::Integer;
                    node.integer = static_cast<std::int64_t>(u);
                } else {
                    node.type = Json::Type::Float;
                    node.beyondInt64 = true;
                    node.bigInteger = u;
                }
                break;
            }
            case element_type::DOUBLE:
                node.type = Json::Type::Float;
                node.number = value.get_double().value_unsafe();
                break;
            case element_type::STRING: {
                const std::string_view text = keep(value.get_string().value_unsafe());
                node.type = Json::Type::String;
                node.text = text.data();
                node.count = static_cast<std::uint32_t>(text.size());
                break;
            }
            case element_type::BOOL:
                node.type = Json::Type::Bool;
                node.boolean = value.get_bool().value_unsafe();
                break;
            case element_type::NULL_VALUE: break;
        }
        out = add(node);
        return true;
    }

private:
    std::uint32_t add(const JsonDocument::Node& node) {
        doc_.nodes_.push_back(node);
        return static_cast<std::uint32_t>(doc_.nodes_.size() - 1);
    }

    // Strings are copied end to end into blocks of the document's. A block of a size malloc serves
    // from its heap is reused by the next document, where one buffer as large as the text would go
    // back to the system with each document and be faulted in afresh for the next.
    std::string_view keep(std::string_view parsed) {
        constexpr size_t kBlock = 64 * 1024;
        if (parsed.size() > left_) {
            const size_t size = std::max(kBlock, parsed.size());
            block_ = doc_.textBlocks_.emplace_back(std::make_unique_for_overwrite<char[]>(size)).get();
            left_ = size;
        }
        char* at = block_;
        if (!parsed.empty()) std::memcpy(at, parsed.data(), parsed.size());
        block_ += parsed.size();
        left_ -= parsed.size();
        return {at, parsed.size()};
    }

    bool array(simdjson::dom::array array, std::uint32_t& out, int depth) {
        if (depth >= kMaxJsonDepth) return false;
        const size_t mark = elementStack_.size();
        for (simdjson::dom::element element : array) {
            std::uint32_t e = 0;
            if (!build(element, e, depth + 1)) return false;
            elementStack_.push_back(e);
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

    bool object(simdjson::dom::object object, std::uint32_t& out, int depth) {
        if (depth >= kMaxJsonDepth) return false;
        const size_t mark = memberStack_.size();
        for (simdjson::dom::key_value_pair member : object) {
            const std::string_view key = keep(member.key);
            std::uint32_t v = 0;
            if (!build(member.value, v, depth + 1)) return false;
            memberStack_.push_back({key.data(), static_cast<std::uint32_t>(key.size()), v});
        }
        if (repeatsAKey(mark)) return false;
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

    // Whether the members from `mark` on give a key twice. Objects of scene files have a handful
    // of keys; a long one is sorted rather than compared pair by pair.
    bool repeatsAKey(size_t mark) const {
        const auto key = [&](size_t i) { return std::string_view(memberStack_[i].key, memberStack_[i].keyLength); };
        const size_t end = memberStack_.size();
        if (end - mark <= 32) {
            for (size_t i = mark + 1; i < end; ++i)
                for (size_t j = mark; j < i; ++j)
                    if (key(i) == key(j)) return true;
            return false;
        }
        std::vector<std::string_view> keys;
        keys.reserve(end - mark);
        for (size_t i = mark; i < end; ++i) keys.push_back(key(i));
        std::sort(keys.begin(), keys.end());
        return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
    }

    JsonDocument& doc_;
    char* block_ = nullptr;
    size_t left_ = 0;
    std::vector<std::uint32_t> elementStack_;
    std::vector<JsonDocument::StoredMember> memberStack_;
};

bool JsonDocument::parse(std::string text, std::string& error) {
    // Offsets and lengths are kept in 32 bits.
    if (text.size() >= 0xFFFFFFFFu) {
        error = "bad JSON: the text is larger than 4 GB";
        return false;
    }
    textBlocks_.clear();
    strings_.clear();
    nodes_.assign(1, Node{});
    elements_.clear();
    members_.clear();
    root_ = 0;

    // One parser per thread, kept for small texts: its buffers, some five times the text, are then
    // written again rather than allocated and faulted in afresh for every scene, which cost more
    // than the parsing. Nothing of a document points into them. A level's text gets buffers of its
    // own, freed once it is read: kept, they stayed resident for the rest of the run (some 10 MB
    // after a 1 MB level, in a window that has 150 MB in all), to save about a millisecond on the
    // next load of a scene that takes several to build.
    constexpr size_t kKeptBuffersUpTo = 256 * 1024;
    thread_local simdjson::dom::parser keptParser;
    thread_local std::vector<char> keptPadded;
    simdjson::dom::parser ownParser;  // allocates nothing until it parses
    std::vector<char> ownPadded;
    const bool kept = text.size() <= kKeptBuffersUpTo;
    simdjson::dom::parser& parser = kept ? keptParser : ownParser;
    simdjson::dom::element root;
    simdjson::error_code refused;
    // simdjson reads up to SIMDJSON_PADDING bytes past the end of the text.
    if (text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING) {
        refused = parser.parse(text.data(), text.size(), false).get(root);
    } else {
        std::vector<char>& padded = kept ? keptPadded : ownPadded;
        const size_t room = text.size() + simdjson::SIMDJSON_PADDING;
        if (padded.size() < room) padded.resize(room);
        std::copy(text.begin(), text.end(), padded.begin());
        refused = parser.parse(padded.data(), text.size(), false).get(root);
    }
    if (!refused) {
        // Scene files have about one value per 10 bytes and a member or an element per 20;
        // reserving a little more than that avoids regrowth and touches no memory.
        nodes_.reserve(text.size() / 8 + 16);
        elements_.reserve(text.size() / 16 + 16);
        members_.reserve(text.size() / 16 + 16);
        JsonBuilder builder(*this);
        std::uint32_t built = 0;
        if (builder.build(root, built, 0)) {
            root_ = built;
            return true;
        }
    }
    // Refused, or a key given twice, or nested too deep: a second, slower reading says where.
    error = describeBadJson(text);
    if (error.empty())
        error = refused ? "bad JSON: " + std::string(simdjson::error_message(refused))
                        : "bad JSON: a key given twice in one object, or nesting deeper than " +
                              std::to_string(kMaxJsonDepth) + " levels";
    textBlocks_.clear();
    nodes_.assign(1, Node{});
    elements_.clear();
    members_.clear();
    return false;
}

}  // namespace br::engine::scene_file
