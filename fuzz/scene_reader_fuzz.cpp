// Feeds arbitrary bytes to the scene reader as a scene file, with every class the game registers,
// and the shipped content folder for the files that fields name. Any input must come back as a
// model or as problems: never a crash, a leak or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "session/game_classes.h"
#include "engine/scene_file/scene_file_source.h"
#include "engine/scene_file/scene_reader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    br::app::registerGameClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path content = std::filesystem::path(BR_SOURCE_DIR) / "content";
    br::engine::scene_file::SceneModel model;
    std::vector<std::string> problems;
    // Includes reach the shipped content as a scene's would: the input stands beside the shipped
    // scenes, so theirs (../levels/...) are followed too.
    static const br::engine::scene_file::IncludeOpener includes = br::engine::includeOpener(&content, {});
    const bool fine = br::engine::scene_file::readScene(std::string(reinterpret_cast<const char*>(data), size),
                                                        "scenes/fuzz.scene.json", model, problems, &content, &includes,
                                                        content / "scenes/fuzz.scene.json");
    // A refused scene always says why; an accepted one says nothing.
    if (fine != problems.empty()) __builtin_trap();
    return 0;
}
