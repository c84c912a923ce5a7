// The persistent key-value store of saved progress and settings.
//
// Keys are case-sensitive. A missing key reads as 0, 0.0 or the empty string; so does a key stored
// with another type than the one asked for. Every write is durable once it returns.
//
// Counters and the balance change through AddInt, never a GetInt followed by a SetInt: a second
// writer on the same store (another instance of the game) could land between the two, and its
// update would be lost. For the same reason a price is paid with TakeInt, never a GetInt check
// followed by an AddInt: two purchases could both pass the check and overspend the balance.
#pragma once

#include <string>
#include <string_view>

namespace br {

class IPreferences {
public:
    virtual ~IPreferences() = default;
    virtual int GetInt(std::string_view key) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    // Adds `delta` to the stored integer (0 when missing or of another type) as one indivisible
    // step, and returns the new value. The sum is held to the range of int rather than wrapping.
    virtual int AddInt(std::string_view key, int delta) = 0;
    // Subtracts `amount` from the stored integer (0 when missing or of another type) if it holds at
    // least that much, checking and writing as one indivisible step; true when it did. Otherwise, and
    // for a negative amount, nothing changes.
    virtual bool TakeInt(std::string_view key, int amount) = 0;
    virtual float GetFloat(std::string_view key) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual std::string GetString(std::string_view key) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteAll() = 0;
};

}  // namespace br
