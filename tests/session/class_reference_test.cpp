// docs/classes.md is what the registered game classes give: a field, range or operation added in a
// describe() and not written into the reference fails here, with the command that writes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/class_reference.h"
#include "session/game_classes.h"

namespace br::app {
namespace {

std::string committedReference() {
    std::ifstream file(std::filesystem::path(BR_SOURCE_DIR) / "docs" / "classes.md", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(ClassReference, TheCommittedFileIsWhatTheGameClassesGive) {
    registerGameClasses();
    const auto stale = engine::staleReference(committedReference(), engine::classReference());
    EXPECT_FALSE(stale) << *stale;
}

TEST(ClassReference, WritingItTwiceGivesTheSameText) {
    registerGameClasses();
    EXPECT_EQ(engine::classReference(), engine::classReference());
}

}  // namespace
}  // namespace br::app
