// Feeds arbitrary bytes to the scene-list reader as content/scenes.json, against the shipped
// content folder so that entries naming its scene files pass the existence checks.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/scene_file/scene_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path content = std::filesystem::path(BR_SOURCE_DIR) / "content";
    const br::engine::SceneList list =
        br::engine::parseSceneList(std::string(reinterpret_cast<const char*>(data), size), content);
    // Every entry kept has an index of its own, in order.
    for (std::size_t i = 1; i < list.scenes.size(); ++i)
        if (list.scenes[i - 1].index >= list.scenes[i].index) __builtin_trap();
    return 0;
}
