// The shipped gameplay and menu scenes take their levels, buses and showroom buses from generated
// files of their own. Scenario files name the objects by path and the game relies on their values,
// so the scenes as loaded must hold what the single files held: the same objects in the same order,
// with the same flags, poses, components and field values. Content may only be added to them (new
// levels, a level's name and its board, a HUD line): an object, or a component after an object's
// own, that the single file lacks is allowed; anything of the single file changed or gone is not.
//
// The fixtures are the single files as they last were. Work that changes what the generator writes
// on purpose (a bus's figures, say) takes the single file of that work as the new fixture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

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

// A value as text, exact enough to tell any two values apart that the game would tell apart. A
// reference names its object by path: added objects move the indices of the ones after them.
std::string text(const SceneModel& model, const FieldValue& value) {
    std::ostringstream out;
    out.precision(9);
    const auto one = [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, Vec3>)
            out << text(v);
        else if constexpr (std::is_same_v<T, Color>)
            out << '[' << v.r << ", " << v.g << ", " << v.b << ", " << v.a << ']';
        else if constexpr (std::is_same_v<T, engine::scene_file::ObjectTarget>)
            out << "object " << engine::scene_file::objectPath(model, v.object);
        else if constexpr (std::is_same_v<T, engine::scene_file::ComponentTarget>)
            out << "component " << v.component << " of " << engine::scene_file::objectPath(model, v.object);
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

// A value kept, or a list kept with elements added at its end (the game manager's levels).
bool sameOrLonger(const std::string& was, const std::string& is) {
    if (was == is) return true;
    return was.size() > 1 && was.front() == '[' && was.back() == ']' && is.front() == '[' &&
           is.starts_with(std::string_view(was).substr(0, was.size() - 1));
}

// The first thing of `was` that `is` lacks or holds otherwise, or empty.
std::string firstDifference(const SceneModel& was, const SceneModel& is) {
    using engine::scene_file::objectPath;
    // Two siblings may share a name: each path's objects in scene order.
    std::map<std::string, std::vector<size_t>> where;
    for (size_t i = 0; i < is.objects.size(); ++i) where[objectPath(is, static_cast<int>(i))].push_back(i);
    std::map<std::string, size_t> taken;  // of each path's objects, how many were matched
    size_t next = 0;                      // the objects of `was` keep its order
    for (size_t i = 0; i < was.objects.size(); ++i) {
        const std::string path = objectPath(was, static_cast<int>(i));
        const auto found = where.find(path);
        size_t& n = taken[path];
        if (found == where.end() || n >= found->second.size()) return path + ": gone";
        const size_t at = found->second[n++];
        if (at < next) return path + ": out of its place";
        next = at + 1;
        const auto& a = was.objects[i];
        const auto& b = is.objects[at];
        const auto differs = [&](const std::string& what, const std::string& x, const std::string& y) {
            return path + ": " + what + " was " + x + ", is " + y;
        };
        if (a.active != b.active) return differs("active", std::to_string(a.active), std::to_string(b.active));
        if (a.position != b.position) return differs("position", text(a.position), text(b.position));
        if (a.rotation != b.rotation) return differs("rotation", text(a.rotation), text(b.rotation));
        if (a.scale != b.scale) return differs("scale", text(a.scale), text(b.scale));
        if (a.layer != b.layer) return differs("layer", std::to_string(a.layer), std::to_string(b.layer));
        if (a.tag != b.tag) return differs("tag", a.tag, b.tag);
        // Components may be added after the object's own, which keep their places.
        if (a.components.size() > b.components.size())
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
                if (!sameOrLonger(text(was, ca.fields[f].value), text(is, cb.fields[f].value)))
                    return differs(ca.type + "." + ca.fields[f].name, text(was, ca.fields[f].value),
                                   text(is, cb.fields[f].value));
            }
            if (ca.events.size() != cb.events.size()) return differs(ca.type + " events", "", "");
            for (size_t e = 0; e < ca.events.size(); ++e) {
                const auto& ea = ca.events[e].bindings;
                const auto& eb = cb.events[e].bindings;
                if (ca.events[e].name != cb.events[e].name || ea.size() != eb.size())
                    return differs(ca.type + "." + ca.events[e].name, "", "");
                for (size_t n = 0; n < ea.size(); ++n)
                    if (objectPath(was, ea[n].target) != objectPath(is, eb[n].target) ||
                        ea[n].component != eb[n].component || ea[n].operation != eb[n].operation ||
                        ea[n].argument != eb[n].argument)
                        return differs(ca.type + "." + ca.events[e].name + "[" + std::to_string(n) + "]", "", "");
            }
        }
    }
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
