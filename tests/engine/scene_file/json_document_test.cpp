// The loader's JSON reader: strict JSON, decoded strings, numbers that read back as written, and
// errors that point at the offending token.
#include <gmock/gmock.h>

#include "engine/scene_file/json_document.h"

namespace br::engine::scene_test {
namespace {

using scene_file::Json;
using scene_file::JsonDocument;

// Feeds malformed texts to JsonDocument::parse and compares the whole error message, then parses
// good texts and reads them back through Json values. The refusals sit in one table, and a
// parameterised test runs once per row, so a new refusal needs just a new row. The remaining tests
// start at the root of a parsed document and walk it by key or index, or build new values through
// the document that owns the parsed ones. Lines and columns in the messages count from 1.
struct BadJsonCase {
    const char* name;
    // Holds its own length, so a text may contain a NUL byte. NulAfterTheEnd passes the length 3
    // explicitly; built from the bare literal, the string would end at the NUL and be the valid
    // document {}.
    std::string text;
    std::string error;
    // GoogleTest finds this by argument-dependent lookup and prints the case name when a row
    // fails, in place of its default dump of the struct.
    friend void PrintTo(const BadJsonCase& c, std::ostream* os) { *os << c.name; }
};

class BadJsonTest : public ::testing::TestWithParam<BadJsonCase> {};

TEST_P(BadJsonTest, IsRefusedAtTheOffendingToken) {
    JsonDocument doc;
    std::string error;
    EXPECT_FALSE(doc.parse(GetParam().text, error));
    // The match is exact, so a reworded message or a column that is off by one fails the row.
    EXPECT_EQ(error, GetParam().error);
}

// The kind of error decides which character is pointed at: a bad escape at its backslash, an
// unterminated string at its opening quote, a number out of range at its first character, a
// repeated key at the second key's quote. Columns count characters, not bytes. In
// ColumnsCountCharacters the two accented letters fill four bytes but two columns, so x stands at
// column 8, where a byte count would give 10.
const BadJsonCase kBadJson[] = {
    {"TrailingCommaInArray", "[1, 2, ]", "bad JSON at line 1, column 8: expected a value after ',', got ']'"},
    {"TrailingCommaInObject", "{ \"a\": 1, }",
     "bad JSON at line 1, column 11: expected a string key after ',', got '}'"},
    {"Comment", "{ // note\n }", "bad JSON at line 1, column 3: expected a string key, got '/'"},
    {"UnquotedKey", "{ a: 1 }", "bad JSON at line 1, column 3: expected a string key, got 'a'"},
    {"MissingColon", "{ \"a\" 1 }", "bad JSON at line 1, column 7: expected ':' after a key, got '1'"},
    {"LeadingZero", "[01]", "bad JSON at line 1, column 3: invalid number: no leading zeros"},
    {"BareDot", "[1.]", "bad JSON at line 1, column 4: invalid number: digits must follow '.'"},
    {"HugeNumber", "[1e999]", "bad JSON at line 1, column 2: number 1e999 is too large"},
    {"SingleQuotes", "['a']", "bad JSON at line 1, column 2: expected a value, got '''"},
    {"ControlCharacterInString", "[\"a\tb\"]", "bad JSON at line 1, column 4: unescaped control character in a string"},
    {"BadEscape", "[\"a\\qb\"]", "bad JSON at line 1, column 4: invalid escape in a string"},
    {"LoneSurrogate", "[\"\\ud800x\"]", "bad JSON at line 1, column 3: invalid \\u escape: a lone surrogate"},
    {"InvalidUtf8", "[\"\xC3\x28\"]", "bad JSON at line 1, column 3: invalid UTF-8 in a string"},
    {"Unterminated", "[\"abc", "bad JSON at line 1, column 2: unterminated string"},
    {"DuplicateKey", "{ \"a\": 1,\n  \"a\": 2 }",
     "bad JSON at line 2, column 3: key \"a\" appears twice in one object"},
    {"TextAfterTheEnd", "{} {}", "bad JSON at line 1, column 4: text after the end of the document"},
    {"Empty", "  ", "bad JSON at line 1, column 3: unexpected end of the text; expected a value"},
    {"TooDeep", std::string(300, '[') + std::string(300, ']'),
     "bad JSON at line 1, column 257: nested deeper than 256 levels"},
    {"ColumnsCountCharacters", "[\"\xC3\xA9\xC3\xA9\", x]", "bad JSON at line 1, column 8: expected a value, got 'x'"},
    {"MisspeltLiteral", "[tru]", "bad JSON at line 1, column 2: expected a value, got 't'"},
    {"LeadingZeroInAnObject", "{ \"a\": -01 }", "bad JSON at line 1, column 10: invalid number: no leading zeros"},
    {"BadHexInEscape", "[\"\\u12G4\"]", "bad JSON at line 1, column 3: invalid \\u escape"},
    {"HighSurrogateWithoutLow", "[\"ab\\ud800\\u0041\"]",
     "bad JSON at line 1, column 5: invalid \\u escape: a lone surrogate"},
    {"UnterminatedAfterEscapedQuote", "[\"a\\\"", "bad JSON at line 1, column 2: unterminated string"},
    {"DuplicateKeyOnceDecoded", "{ \"a\": 1, \"\\u0061\": 2 }",
     "bad JSON at line 1, column 11: key \"a\" appears twice in one object"},
    {"DuplicateKeyWithEscapedQuote", "{\"a\\\"b\": 1, \"a\\\"b\": 2}",
     "bad JSON at line 1, column 13: key \"a\"b\" appears twice in one object"},
    {"IntegerBeyond64Bits", "[1, 123456789012345678901234]",
     "bad JSON at line 1, column 5: integer 123456789012345678901234 does not fit 64 bits; write it with a fraction or an "
     "exponent"},
    {"NegativeIntegerBeyond64BitsEndingTheText", "-9223372036854775809",
     "bad JSON at line 1, column 1: integer -9223372036854775809 does not fit 64 bits; write it with a fraction or an "
     "exponent"},
    {"ByteOrderMark", "\xEF\xBB\xBF{}",
     "bad JSON at line 1, column 1: the text starts with a byte order mark; save the file as UTF-8 without one"},
    {"NulAfterTheEnd", std::string("{}\0", 3), "bad JSON at line 1, column 3: text after the end of the document"},
};

// The row name becomes part of the test name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, BadJsonTest, ::testing::ValuesIn(kBadJson),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonDocumentTest, ReadsEveryKindOfValueInFileOrder) {
    JsonDocument doc;
    std::string error;
    ASSERT_TRUE(doc.parse(R"({ "z": null, "b": true, "i": -42, "big": 12345678901234567890, "f": 2.50,
                               "e": 1E2, "s": "tab\tquote\"slash\/é\u00e9\ud83d\ude8c", "a": [1, [], {}] })",
                          error))
        << error;
    const Json root = doc.root();
    ASSERT_TRUE(root.is_object());
    ASSERT_EQ(root.size(), 8u);
    EXPECT_EQ(root.key(0), "z");  // file order, not sorted
    EXPECT_TRUE(root.value(0).is_null());
    EXPECT_TRUE(root.find("b")->boolean());
    EXPECT_TRUE(root.find("i")->is_number_integer());
    EXPECT_EQ(root.find("i")->integer(), -42);
    // Beyond 64 bits an integer is kept as a float, so range checks can refuse it by value.
    EXPECT_TRUE(root.find("big")->is_number_float());
    EXPECT_DOUBLE_EQ(root.find("big")->number(), 12345678901234567890.0);
    // This value lies between 2^63 and 2^64, past a signed 64-bit integer but within an unsigned
    // one; the longer integer in kBadJson is refused outright. The nearest double is
    // 12345678901234567168, so printing from the double would change the last digits.
    EXPECT_EQ(root.find("big")->dump(), "12345678901234567890");  // exactly, not as a rounded double
    // The value survives, not the spelling: 2.50 loses its trailing zero.
    EXPECT_EQ(root.find("f")->numberText(), "2.5");
    EXPECT_DOUBLE_EQ(root.find("e")->number(), 100);
    EXPECT_TRUE(root.find("e")->is_number_float());
    EXPECT_EQ(root.find("e")->dump(), "100.0");  // still a float when read back
    EXPECT_EQ(root.find("s")->string(), "tab\tquote\"slash/\xC3\xA9\xC3\xA9\xF0\x9F\x9A\x8C");
    const Json a = *root.find("a");
    ASSERT_EQ(a.size(), 3u);
    EXPECT_TRUE(a[1].is_array());
    EXPECT_TRUE(a[2].is_object());
    EXPECT_FALSE(root.find("missing").has_value());
    EXPECT_EQ(a.dump(), "[1,[],{}]");
}

// The accepted side of the limit; TooDeep in kBadJson holds the other side, where bracket 257 is
// the one reported.
TEST(JsonDocumentTest, NestsUpTo256Levels) {
    JsonDocument doc;
    std::string error;
    ASSERT_TRUE(doc.parse(std::string(256, '[') + std::string(256, ']'), error)) << error;
    EXPECT_TRUE(doc.root()[0].is_array());
}

TEST(JsonDocumentTest, ALongObjectGivingAKeyTwiceIsRefused) {
    std::string text = "{";
    for (int i = 0; i < 40; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",\n";
    text += "\"k7\": 0 }";
    JsonDocument doc;
    std::string error;
    EXPECT_FALSE(doc.parse(text, error));
    EXPECT_EQ(error, "bad JSON at line 41, column 1: key \"k7\" appears twice in one object");
}

TEST(JsonDocumentTest, MadeValuesShareTheDocument) {
    JsonDocument doc;
    std::string error;
    ASSERT_TRUE(doc.parse(R"({ "x": [1, 2] })", error));
    const Json x = *doc.root().find("x");
    // The new object mixes a made string with elements taken from the parsed array. They are
    // passed in swapped order, so the dump shows that makeArray and makeObject keep the order they
    // are given.
    const Json made = doc.makeObject({{"name", doc.makeString("Coin")}, {"x", doc.makeArray({x[1], x[0]})}});
    EXPECT_EQ(made.dump(), R"({"name":"Coin","x":[2,1]})");
}

}  // namespace
}  // namespace br::engine::scene_test
