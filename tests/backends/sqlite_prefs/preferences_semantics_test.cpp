// The behaviour every preferences store shares, checked on the SQLite store and its in-memory twin.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "backends/sqlite_prefs/prefs_cases.h"
#include "backends/sqlite_prefs/memory_preferences.h"
#include "backends/sqlite_prefs/sqlite_preferences.h"
#include "platform/null/recording_log.h"
#include "support/temp_dir.h"

namespace br {
namespace {

using prefs_test::edgeCases;
using prefs_test::expectValue;
using prefs_test::writeValue;

// Typed tests run every shared case against a SQLite store in a temporary directory and against
// the in-memory one, both reached through IPreferences. Each store struct pairs a `prefs` with the
// `log` it reports to, and the fixture relies on just those two names. Googletest builds a new
// fixture for each test, so every test starts with no keys and no log lines. Most tests check the
// log as well as the values, so an unexpected diagnostic fails them even when the reads are right.
struct SqliteStore {
    // Declaration order matters: `prefs` is built from `dir` and `log`, and is destroyed before
    // both.
    test::TempDir dir;
    RecordingLog log;
    SqlitePreferences prefs{dir.path(), log};
};

struct MemoryStore {
    RecordingLog log;
    // The log goes in as a pointer because this store can also be built without one, as the last
    // test does.
    MemoryPreferences prefs{&log};
};

template <class Store>
class PreferencesSemantics : public ::testing::Test {
protected:
    Store store;
    // Binds to a member of `store`, so it must be declared after it. The tests reach it through
    // `this->` because the base class depends on the type parameter.
    IPreferences& prefs = store.prefs;
    const std::vector<std::string>& lines() { return store.log.lines(); }
};

using Stores = ::testing::Types<SqliteStore, MemoryStore>;
TYPED_TEST_SUITE(PreferencesSemantics, Stores);

TYPED_TEST(PreferencesSemantics, EveryValueReadsBackAsWrittenAlongsideAllOthers) {
    for (const auto& c : edgeCases()) writeValue(this->prefs, c);
    // Reading starts only after every write, so keys that a store mixed up would show. If case
    // were ignored, "level" (7) would have overwritten "Level" (0).
    for (const auto& c : edgeCases()) expectValue(this->prefs, c);
    EXPECT_TRUE(this->lines().empty());
}

TYPED_TEST(PreferencesSemantics, MissingKeysReadAsZeroOrEmptyWithoutDiagnostics) {
    EXPECT_EQ(this->prefs.GetInt("Level"), 0);
    EXPECT_EQ(this->prefs.GetFloat("Volume"), 0.0f);
    EXPECT_EQ(this->prefs.GetString("NotificationTime"), "");
    // The value is nonzero so that a lookup ignoring case would return 3 and fail the next check.
    this->prefs.SetInt("Level", 3);
    EXPECT_EQ(this->prefs.GetInt("LEVEL"), 0) << "keys are case-sensitive";
    EXPECT_TRUE(this->lines().empty());
}

TYPED_TEST(PreferencesSemantics, LaterWriteReplacesValueAndType) {
    this->prefs.SetInt("TotalCoins", 10);
    this->prefs.SetInt("TotalCoins", this->prefs.GetInt("TotalCoins") + 2);
    EXPECT_EQ(this->prefs.GetInt("TotalCoins"), 12);

    this->prefs.SetString("TotalCoins", "twelve");
    EXPECT_EQ(this->prefs.GetString("TotalCoins"), "twelve");
    // A key holds one value of one type. Had the string been stored beside the int, this would
    // still read 12.
    EXPECT_EQ(this->prefs.GetInt("TotalCoins"), 0);
}

TYPED_TEST(PreferencesSemantics, ReadWithAnotherTypeReadsMissingAndWritesOneDiagnostic) {
    struct Mismatch {
        const char* storedType;
        const char* askedType;
    };
    // Every ordered pair of two different types. The names also build the keys ("Stored int") and
    // the wording expected in the diagnostic.
    const Mismatch mismatches[] = {{"int", "float"},    {"int", "string"}, {"float", "int"},
                                   {"float", "string"}, {"string", "int"}, {"string", "float"}};
    this->prefs.SetInt("Stored int", 5);
    this->prefs.SetFloat("Stored float", 0.5f);
    this->prefs.SetString("Stored string", "text");

    for (const auto& m : mismatches) {
        SCOPED_TRACE(std::string(m.storedType) + " read as " + m.askedType);
        // Dropping the previous pair's line lets the size check below count this read alone.
        this->store.log.clear();
        const std::string key = std::string("Stored ") + m.storedType;
        const std::string asked = m.askedType;
        if (asked == "int") {
            EXPECT_EQ(this->prefs.GetInt(key), 0);
        }
        if (asked == "float") {
            EXPECT_EQ(this->prefs.GetFloat(key), 0.0f);
        }
        if (asked == "string") {
            EXPECT_EQ(this->prefs.GetString(key), "");
        }

        // ASSERT rather than EXPECT, since the next line indexes the first entry.
        ASSERT_EQ(this->lines().size(), 1u);
        const std::string& line = this->lines()[0];
        // With a start position of 0, rfind can match only at the beginning, so this is a prefix
        // check.
        EXPECT_EQ(line.rfind(std::string(kDiagnosticPrefix), 0), 0u) << line;
        EXPECT_NE(line.find("\"" + key + "\""), std::string::npos) << line;
        EXPECT_NE(line.find(std::string("stored as ") + m.storedType), std::string::npos) << line;
        EXPECT_NE(line.find(std::string("read as ") + m.askedType), std::string::npos) << line;
    }

    // The stored values are untouched by the mismatched reads.
    EXPECT_EQ(this->prefs.GetInt("Stored int"), 5);
    EXPECT_EQ(this->prefs.GetFloat("Stored float"), 0.5f);
    EXPECT_EQ(this->prefs.GetString("Stored string"), "text");
}

TYPED_TEST(PreferencesSemantics, MismatchDiagnosticKeepsAnOddKeyOnOneLine) {
    const std::string key = "odd \"key\"\nwith a line break";
    this->prefs.SetInt(key, 1);
    EXPECT_EQ(this->prefs.GetString(key), "");
    ASSERT_EQ(this->lines().size(), 1u);
    EXPECT_EQ(this->lines()[0].find('\n'), std::string::npos) << this->lines()[0];
    // The key is expected in its escaped form: inner quotes gain a backslash and the line break
    // becomes the four characters \x0a.
    EXPECT_NE(this->lines()[0].find(R"("odd \"key\"\x0awith a line break")"), std::string::npos) << this->lines()[0];
}

TYPED_TEST(PreferencesSemantics, DeleteAllRemovesEveryKeyAndStoreKeepsWorking) {
    for (const auto& c : edgeCases()) writeValue(this->prefs, c);
    this->prefs.DeleteAll();
    for (const auto& c : edgeCases()) {
        EXPECT_EQ(this->prefs.GetInt(c.key), 0);
        EXPECT_EQ(this->prefs.GetFloat(c.key), 0.0f);
        EXPECT_EQ(this->prefs.GetString(c.key), "");
    }
    // This catches survivors that the reads above cannot. A leftover "Level" of 0 reads like a
    // missing key, but asking for it as float or string would log a mismatch.
    EXPECT_TRUE(this->lines().empty()) << "after DeleteAll no key has a type left to mismatch";

    this->prefs.SetInt("Level", 2);
    EXPECT_EQ(this->prefs.GetInt("Level"), 2);
}

TYPED_TEST(PreferencesSemantics, AddIntAddsToTheStoredValueAndHoldsToTheRangeOfInt) {
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr int kLeast = std::numeric_limits<int>::min();
    // An empty `stored` leaves the key missing. Sums outside the range of int stop at its ends:
    // kMost - 1 plus 200 gives kMost instead of overflowing.
    const struct {
        const char* what;
        std::optional<int> stored;
        int delta;
        int sum;
    } cases[] = {
        {"a missing key counts from 0", std::nullopt, 2, 2},
        {"a coin", 10, 2, 12},
        {"a purchase", 500, -300, 200},
        {"a balance at the top stays there", kMost - 1, 200, kMost},
        {"and at the bottom", kLeast + 1, -5, kLeast},
        {"adding nothing", 7, 0, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        this->prefs.DeleteAll();
        if (c.stored) this->prefs.SetInt("TotalCoins", *c.stored);
        EXPECT_EQ(this->prefs.AddInt("TotalCoins", c.delta), c.sum);
        EXPECT_EQ(this->prefs.GetInt("TotalCoins"), c.sum);
    }
    // The streamed message is evaluated only on failure, when a first line exists to index.
    EXPECT_TRUE(this->lines().empty()) << this->lines()[0];

    // A value of another type reads as 0, as GetInt would have it, and is replaced by the int.
    this->prefs.SetString("LevelContinue", "three");
    EXPECT_EQ(this->prefs.AddInt("LevelContinue", 1), 1);
    EXPECT_EQ(this->prefs.GetInt("LevelContinue"), 1);
    // AddInt alone logs here; by the time GetInt runs, the key already holds an int.
    EXPECT_EQ(this->lines().size(), 1u) << "the mismatch is reported as a read's is";
}

TYPED_TEST(PreferencesSemantics, TakeIntPaysOnlyFromABalanceThatCoversTheAmount) {
    constexpr int kMost = std::numeric_limits<int>::max();
    // A refused take must leave the balance alone. With 10 stored, an amount of -1000 would give
    // 1010 if it were simply subtracted.
    const struct {
        const char* what;
        std::optional<int> stored;
        int amount;
        bool taken;
        std::optional<int> after;  // nothing: the key stays missing
    } cases[] = {
        {"exactly the price leaves 0", 700, 700, true, 0},
        {"one short takes nothing", 699, 700, false, 699},
        {"more than the price keeps the change", 12'500, 12'000, true, 500},
        {"a missing key holds 0 and stays missing", std::nullopt, 1, false, std::nullopt},
        {"a debt is not spent from", -5, 1, false, -5},
        {"a negative amount adds nothing", 10, -1'000, false, 10},
        {"the largest balance and price", kMost, kMost, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the missing-key case would find the -- balance of 699 left by an earlier
        // row.
        this->prefs.DeleteAll();
        if (c.stored) this->prefs.SetInt("TotalCoins", *c.stored);
        EXPECT_EQ(this->prefs.TakeInt("TotalCoins", c.amount), c.taken);
        EXPECT_EQ(this->prefs.GetInt("TotalCoins"), c.after.value_or(0));
        // Still missing, not written as 0: read as a string, an int would be reported as a mismatch.
        if (!c.after) {
            EXPECT_EQ(this->prefs.GetString("TotalCoins"), "");
        }
    }
    EXPECT_TRUE(this->lines().empty()) << this->lines()[0];

    // A value of another type reads as 0, as GetInt would have it, and is left as it is.
    this->prefs.SetString("TotalCoins", "lots");
    EXPECT_FALSE(this->prefs.TakeInt("TotalCoins", 1));
    EXPECT_EQ(this->prefs.GetString("TotalCoins"), "lots");
    // The one line comes from TakeInt, as GetString asks for the type that is stored.
    EXPECT_EQ(this->lines().size(), 1u) << "the mismatch is reported as a read's is";
}

// With no log to write to, a mismatch must still return 0 and leave the string in place.
TEST(MemoryPreferences, WithoutLogAMismatchStillReadsMissing) {
    MemoryPreferences prefs;
    prefs.SetString("NotificationTime", "x");
    EXPECT_EQ(prefs.GetInt("NotificationTime"), 0);
    EXPECT_EQ(prefs.GetString("NotificationTime"), "x");
}

}  // namespace
}  // namespace br
