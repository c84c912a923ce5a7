// The preferences store as the game sees it: every call goes to the real store, and the full reset
// (DeleteAll) also tells whoever keeps saved data elsewhere (the best runs), so a reset leaves the
// game as a fresh install would be.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/preferences.h"

namespace br::app {

class ResetNotifyingPrefs final : public IPreferences {
public:
    explicit ResetNotifyingPrefs(IPreferences& store) : store_(store) {}
    void onDeleteAll(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

    int GetInt(std::string_view key) override { return store_.GetInt(key); }
    void SetInt(std::string_view key, int value) override { store_.SetInt(key, value); }
    int AddInt(std::string_view key, int delta) override { return store_.AddInt(key, delta); }
    bool TakeInt(std::string_view key, int amount) override { return store_.TakeInt(key, amount); }
    float GetFloat(std::string_view key) override { return store_.GetFloat(key); }
    void SetFloat(std::string_view key, float value) override { store_.SetFloat(key, value); }
    std::string GetString(std::string_view key) override { return store_.GetString(key); }
    void SetString(std::string_view key, std::string_view value) override { store_.SetString(key, value); }
    void DeleteAll() override {
        store_.DeleteAll();
        for (auto& listener : listeners_) listener();
    }

private:
    IPreferences& store_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace br::app
