// A parsed JSON document for the scene loader: strict RFC 8259, object keys in file order, a key
// given twice in one object refused. simdjson parses the text; its values are then copied into
// small nodes and its strings into blocks of the document's own, so the document points into
// nothing of the parser's and the parser's buffers serve the next text. Internal to
// src/engine/scene_file.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace br::engine::scene_file {

class JsonDocument;

// A value of a document: a small handle, cheap to copy, valid while its document lives.
class Json {
public:
    enum class Type : std::uint8_t { Null, Bool, Integer, Float, String, Array, Object };

    Json() = default;  // null, of no document

    Type type() const;
    bool is_null() const { return type() == Type::Null; }
    bool is_boolean() const { return type() == Type::Bool; }
    bool is_number() const { return type() == Type::Integer || type() == Type::Float; }
    // Written without fraction or exponent and within 64 bits.
    bool is_number_integer() const { return type() == Type::Integer; }
    bool is_number_float() const { return type() == Type::Float; }
    bool is_string() const { return type() == Type::String; }
    bool is_array() const { return type() == Type::Array; }
    bool is_object() const { return type() == Type::Object; }

    bool boolean() const;
    std::int64_t integer() const;  // Integer only
    double number() const;         // Integer or Float
    std::string_view string() const;
    // A number in the shortest text that reads back as the same value; floats keep a fraction or an
    // exponent (2.50 gives "2.5", 1E2 gives "100.0"), integers are exact.
    std::string numberText() const;

    // Arrays: elements; objects: members.
    size_t size() const;
    Json operator[](size_t index) const;       // array element
    std::string_view key(size_t index) const;  // object member's key
    Json value(size_t index) const;            // object member's value
    std::optional<Json> find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key).has_value(); }

    // for (auto [key, value] : object.members())
    class Members;
    Members members() const;

    // Compact JSON text; numbers as numberText() gives them.
    std::string dump() const;

    friend bool operator==(const Json& a, const Json& b) { return a.doc_ == b.doc_ && a.node_ == b.node_; }

private:
    friend class JsonDocument;
    Json(const JsonDocument* doc, std::uint32_t node) : doc_(doc), node_(node) {}
    void dumpTo(std::string& out) const;
    const JsonDocument* doc_ = nullptr;
    std::uint32_t node_ = 0;
};

class Json::Members {
public:
    struct Iterator {
        const Json* object;
        size_t index;
        std::pair<std::string_view, Json> operator*() const { return {object->key(index), object->value(index)}; }
        Iterator& operator++() {
            ++index;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return index != other.index; }
    };
    explicit Members(const Json& object) : object_(object) {}
    Iterator begin() const { return {&object_, 0}; }
    Iterator end() const { return {&object_, object_.is_object() ? object_.size() : 0}; }

private:
    Json object_;
};

inline Json::Members Json::members() const { return Members(*this); }

class JsonDocument {
public:
    JsonDocument() = default;
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    // Parses `text`. False with `error` set to "bad JSON at line L, column C: what", the place being
    // where the offending token starts.
    bool parse(std::string text, std::string& error);
    Json root() const { return Json(this, root_); }

    // New values built from existing ones of this document (templates merge this way).
    struct Member {
        std::string_view key;
        Json value;
    };
    Json makeObject(const std::vector<Member>& members);
    Json makeArray(const std::vector<Json>& elements);
    Json makeString(std::string text);
    // Where a value of this document is kept; the same for every handle to it.
    size_t nodeIndex(const Json& value) const { return value.node_; }

private:
    friend class Json;
    friend class JsonBuilder;
    // 16 bytes: a scene of 10,000 objects has some 360,000 values.
    struct Node {
        Json::Type type = Json::Type::Null;
        bool boolean = false;
        bool beyondInt64 = false;  // a Float written as an integer above INT64_MAX, kept exactly
        std::uint32_t count = 0;   // containers: members or elements; strings: length
        union {
            const char* text;          // strings
            std::int64_t integer;      // Integer
            double number;             // Float
            std::uint64_t bigInteger;  // Float with beyondInt64
            std::uint32_t first;       // containers: start in members_ or elements_
            std::uint64_t none = 0;
        };
    };
    struct StoredMember {  // 16 bytes
        const char* key;
        std::uint32_t keyLength;
        std::uint32_t value;
    };

    std::vector<std::unique_ptr<char[]>> textBlocks_;  // the parsed strings and keys, decoded
    std::deque<std::string> strings_;                  // made strings
    std::vector<Node> nodes_{Node{}};                  // node 0 is the null of Json()
    std::vector<std::uint32_t> elements_;
    std::vector<StoredMember> members_;
    std::uint32_t root_ = 0;
};

// The accessors the checks call most, inline.
inline Json::Type Json::type() const { return doc_ ? doc_->nodes_[node_].type : Type::Null; }
inline size_t Json::size() const { return is_array() || is_object() ? doc_->nodes_[node_].count : 0; }

}  // namespace br::engine::scene_file
