#include "app/window_module_loader.h"

#include <dlfcn.h>

#include <cstring>
#include <optional>
#include <system_error>

namespace br::app {

const char* const kWindowModuleFile = BR_WINDOW_MODULE_FILE;

namespace {

// Installed, the module lies at the same place relative to the executable whatever the prefix.
constexpr const char* kModuleDirFromBin = BR_WINDOW_MODULE_FROM_BIN;

constexpr const char* kFix =
    "install the game again from one build (cmake --install, or its package), or build it again "
    "(cmake --build); --headless runs without it";

std::string listed(const std::vector<std::filesystem::path>& places) {
    std::string text;
    for (const auto& place : places) text += (text.empty() ? "" : " or ") + place.string();
    return text;
}

}  // namespace

std::vector<std::filesystem::path> windowModulePlaces(const std::filesystem::path& executable) {
    if (executable.empty()) return {};
    const auto bin = executable.parent_path();
    return {(bin / kModuleDirFromBin / kWindowModuleFile).lexically_normal(), bin / kWindowModuleFile};
}

window::WindowModule* loadWindowModule(const std::vector<std::filesystem::path>& places, std::string& problem) {
    if (places.empty()) {
        problem = std::string("the window module ") + kWindowModuleFile +
                  " cannot be looked for: where the game's executable lies is unknown (/proc/self/exe cannot be "
                  "read); --headless runs without it";
        return nullptr;
    }
    std::optional<std::filesystem::path> found;
    for (const auto& place : places) {
        std::error_code ec;
        if (std::filesystem::exists(place, ec)) {
            found = place;
            break;
        }
    }
    if (!found) {
        problem = "the window module is missing: no " + listed(places) + "; " + kFix;
        return nullptr;
    }
    // Bound in full now, so a module that asks for what this executable lacks fails here, with the
    // name of what it lacks, and not at some later call.
    void* handle = dlopen(found->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        problem = "the window module " + found->string() + " cannot be loaded (" + (why ? why : "no reason given") +
                  "); " + kFix;
        return nullptr;
    }
    const auto build = reinterpret_cast<window::WindowModuleBuild>(dlsym(handle, window::kWindowModuleBuildSymbol));
    const auto entry = reinterpret_cast<window::WindowModuleEntry>(dlsym(handle, window::kWindowModuleEntrySymbol));
    const char* stamp = build ? build() : nullptr;
    // A refused module stays loaded, unused: its libraries' constructors have run, and unloading
    // them again is not safe.
    if (!stamp || !entry || std::strcmp(stamp, BR_WINDOW_MODULE_BUILD) != 0) {
        problem = "the window module " + found->string() + " is not from this build of the game (it says " +
                  (stamp ? "it is from build " + std::string(stamp) : std::string("nothing of its build")) +
                  ", this is build " + BR_WINDOW_MODULE_BUILD + "); " + kFix;
        return nullptr;
    }
    return entry();
}

window::WindowModule* windowModule(std::string& problem) {
    static std::string loadProblem;
    static window::WindowModule* const module = [] {
        std::error_code ec;
        const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        return loadWindowModule(windowModulePlaces(ec ? std::filesystem::path() : self), loadProblem);
    }();
    if (!module) problem = loadProblem;
    return module;
}

}  // namespace br::app
