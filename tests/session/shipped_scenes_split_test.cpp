// The shipped gameplay and menu scenes take their levels, buses and showroom buses from generated
// files of their own. Scenario files name the objects by path and the game relies on their values,
// so the scenes as loaded must be what the single files were: the same objects in the same order,
// with the same flags, poses, components and field values.
//
// The fixtures are the single files as they last were. Work that changes what the generator writes
// on purpose (a bus's figures, say) takes the single file of that work as the new fixture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "engine/scene_file/scene_file_source.h"
#include "engine/scene_file/scene_reader.h"
#include "session/game_classes.h"

namespace br::app {
namespace {

namespace fs = std::filesystem;
using engine::scene_file::FieldValue;
using engine::scene_file::SceneModel;

const fs::path kSource = BR_SOURCE_DIR;
const fs::path kContent = kSource / "content";

std::string text(const Vec3& v) {
    std::ostringstream out;
    out << '[' << v.x << ", " << v.y << ", " << v.z << ']';
    return out.str();
}

// A value as text, exact enough to tell any two values apart that the game would tell apart.
std::string text(const FieldValue& value) {
    std::ostringstream out;
    out.precision(9);
    const auto one = [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, Vec3>)
            out << text(v);
        else if constexpr (std::is_same_v<T, Color>)
            out << '[' << v.r << ", " << v.g << ", " << v.b << ", " << v.a << ']';
        else if constexpr (std::is_same_v<T, engine::scene_file::ObjectTarget>)
            out << "object #" << v.object;
        else if constexpr (std::is_same_v<T, engine::scene_file::ComponentTarget>)
            out << "component " << v.component << " of object #" << v.object;
        else
            out << v;
    };
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (requires { v.begin(); } && !std::is_same_v<T, std::string>) {
                out << '[';
                for (const auto& element : v) {
                    one(element);
                    out << "; ";
                }
                out << ']';
            } else {
                one(v);
            }
        },
        value);
    return out.str();
}

SceneModel read(const fs::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    SceneModel model;
    std::vector<std::string> problems;
    const engine::scene_file::IncludeOpener opener = engine::includeOpener(&kContent, {});
    const bool fine = engine::scene_file::readScene(content.str(), name, model, problems, &kContent, &opener, file);
    EXPECT_TRUE(fine) << ::testing::PrintToString(problems);
    return model;
}

// The first difference between two models, or empty.
std::string firstDifference(const SceneModel& was, const SceneModel& is) {
    using engine::scene_file::objectPath;
    const size_t count = std::min(was.objects.size(), is.objects.size());
    for (size_t i = 0; i < count; ++i) {
        const auto& a = was.objects[i];
        const auto& b = is.objects[i];
        const std::string where = objectPath(was, static_cast<int>(i));
        const auto differs = [&](const std::string& what, const std::string& x, const std::string& y) {
            return where + ": " + what + " was " + x + ", is " + y;
        };
        if (objectPath(is, static_cast<int>(i)) != where)
            return "object #" + std::to_string(i) + " was " + where + ", is " + objectPath(is, static_cast<int>(i));
        if (a.active != b.active) return differs("active", std::to_string(a.active), std::to_string(b.active));
        if (a.position != b.position) return differs("position", text(a.position), text(b.position));
        if (a.rotation != b.rotation) return differs("rotation", text(a.rotation), text(b.rotation));
        if (a.scale != b.scale) return differs("scale", text(a.scale), text(b.scale));
        if (a.layer != b.layer) return differs("layer", std::to_string(a.layer), std::to_string(b.layer));
        if (a.tag != b.tag) return differs("tag", a.tag, b.tag);
        if (a.components.size() != b.components.size())
            return differs("components", std::to_string(a.components.size()), std::to_string(b.components.size()));
        for (size_t k = 0; k < a.components.size(); ++k) {
            const auto& ca = a.components[k];
            const auto& cb = b.components[k];
            if (ca.type != cb.type) return differs("component " + std::to_string(k), ca.type, cb.type);
            if (ca.enabled != cb.enabled) return differs(ca.type + " enabled", "", "");
            if (ca.fields.size() != cb.fields.size())
                return differs(ca.type + " fields", std::to_string(ca.fields.size()), std::to_string(cb.fields.size()));
            for (size_t f = 0; f < ca.fields.size(); ++f) {
                if (ca.fields[f].name != cb.fields[f].name)
                    return differs(ca.type + " field " + std::to_string(f), ca.fields[f].name, cb.fields[f].name);
                if (text(ca.fields[f].value) != text(cb.fields[f].value))
                    return differs(ca.type + "." + ca.fields[f].name, text(ca.fields[f].value),
                                   text(cb.fields[f].value));
            }
            if (ca.events.size() != cb.events.size()) return differs(ca.type + " events", "", "");
            for (size_t e = 0; e < ca.events.size(); ++e) {
                const auto& ea = ca.events[e].bindings;
                const auto& eb = cb.events[e].bindings;
                if (ca.events[e].name != cb.events[e].name || ea.size() != eb.size())
                    return differs(ca.type + "." + ca.events[e].name, "", "");
                for (size_t n = 0; n < ea.size(); ++n)
                    if (ea[n].target != eb[n].target || ea[n].component != eb[n].component ||
                        ea[n].operation != eb[n].operation || ea[n].argument != eb[n].argument)
                        return differs(ca.type + "." + ca.events[e].name + "[" + std::to_string(n) + "]", "", "");
            }
        }
    }
    if (was.objects.size() != is.objects.size())
        return "the scene had " + std::to_string(was.objects.size()) + " objects, has " +
               std::to_string(is.objects.size());
    return {};
}

struct SplitScene {
    const char* scene;    // of content/
    const char* fixture;  // of tests/fixtures/
    friend void PrintTo(const SplitScene& s, std::ostream* os) { *os << s.scene; }
};

class ShippedScenesSplit : public ::testing::TestWithParam<SplitScene> {
protected:
    static void SetUpTestSuite() { registerGameClasses(); }
};

TEST_P(ShippedScenesSplit, LoadToTheObjectsAndValuesOfTheSingleFile) {
    const SceneModel was = read(kSource / "tests" / "fixtures" / GetParam().fixture, GetParam().fixture);
    const SceneModel is = read(kContent / GetParam().scene, GetParam().scene);
    ASSERT_FALSE(was.objects.empty());
    EXPECT_EQ(firstDifference(was, is), "");
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedScenesSplit,
                         ::testing::Values(SplitScene{"scenes/gameplay.scene.json", "gameplay_single_file.scene.json"},
                                           SplitScene{"scenes/menu.scene.json", "menu_single_file.scene.json"}));

}  // namespace
}  // namespace br::app
