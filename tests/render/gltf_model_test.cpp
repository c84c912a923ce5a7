/*
 * Builds small glTF models as text in a temporary folder, reads them back with readGltfModel and
 * checks either the mesh or the refusal. The fixture lays out the buffer files first. Each call of
 * read then overwrites m.gltf in the models folder and hands that folder over as the boundary the
 * model's buffers must stay within. The result is a variant, so a test first asks which side it
 * holds: MeshData for a model that was read, a string saying why for one that was refused.
 */
#include "render/gltf_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace br::app::render::test {
namespace {

namespace fs = std::filesystem;

// One triangle in a buffer file beside the model: three positions, then three 16-bit indices.
std::vector<unsigned char> triangleBuffer() {
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::uint16_t indices[3] = {0, 1, 2};
    // 36 bytes of positions and 6 of indices make the 42 that the JSON below gives as byteLength;
    // the index view's byteOffset of 36 relies on the two lying back to back.
    std::vector<unsigned char> bytes(sizeof positions + sizeof indices);
    std::memcpy(bytes.data(), positions, sizeof positions);
    std::memcpy(bytes.data() + sizeof positions, indices, sizeof indices);
    return bytes;
}

// Only the accessor's count follows indexCount; the index view stays at 6 bytes, so 3 fits exactly
// and 9 asks for 18. The node text is pasted after "mesh": 0 and its comma, so it has to be one or
// more complete JSON members.
std::string gltf(const std::string& bufferUri, int indexCount = 3,
                 const std::string& node = R"("translation": [0, 2, 0])") {
    return R"({ "asset": { "version": "2.0" }, "scene": 0, "scenes": [ { "nodes": [0] } ],
  "nodes": [ { "mesh": 0, )" +
           node + R"( } ],
  "meshes": [ { "primitives": [ { "attributes": { "POSITION": 0 }, "indices": 1 } ] } ],
  "buffers": [ { "uri": ")" +
           bufferUri + R"(", "byteLength": 42 } ],
  "bufferViews": [ { "buffer": 0, "byteOffset": 0, "byteLength": 36 }, { "buffer": 0, "byteOffset": 36, "byteLength": 6 } ],
  "accessors": [
    { "bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0] },
    { "bufferView": 1, "componentType": 5123, "count": )" +
           std::to_string(indexCount) + R"(, "type": "SCALAR" } ] })";
}

class GltfModelTest : public ::testing::Test {
protected:
    GltfModelTest() {
        fs::create_directories(models_);
        write(models_ / "tri.bin", triangleBuffer());
        // A whole, readable triangle outside models_, so a model naming it can only be refused for
        // where the buffer lies, not because it is absent or too short.
        write(dir_.path() / "secret.bin", triangleBuffer());
    }
    static void write(const fs::path& p, const std::vector<unsigned char>& bytes) {
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before the reader opens the file.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    std::variant<MeshData, std::string> read(const std::string& text) {
        write(models_ / "m.gltf", text);
        return readGltfModel(models_ / "m.gltf", models_);
    }
    br::test::TempDir dir_;
    // Initialised from dir_, so it has to be declared after it.
    const fs::path models_ = dir_.path() / "models";
};

TEST_F(GltfModelTest, ATrianglePlacedByItsNode) {
    const auto got = read(gltf("tri.bin", 3, R"("translation": [0, 2, 0], "scale": [2, 2, 2])"));
    ASSERT_TRUE(std::holds_alternative<MeshData>(got)) << std::get<std::string>(got);
    const MeshData& m = std::get<MeshData>(got);
    ASSERT_EQ(m.vertices.size(), 3u);
    EXPECT_EQ(m.indices, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_FLOAT_EQ(m.vertices[1].position[0], 2);
    // Scaled before it is moved: the corner's y of 1 becomes 1 * 2 + 2 = 4. Moving first would
    // give (1 + 2) * 2 = 6.
    EXPECT_FLOAT_EQ(m.vertices[2].position[1], 4);
    EXPECT_FLOAT_EQ(m.vertices[0].normal[1], 1) << "a model without normals is lit from above";
}

TEST_F(GltfModelTest, BadModelsAreRefusedSayingWhy) {
    struct Case {
        const char* what;
        std::string text;
        // Words the refusal must contain besides the file's name, which is looked for in every
        // case.
        const char* said;
    };
    const Case cases[] = {
        {"not JSON", "{ nope", "m.gltf"},
        {"a buffer outside the models folder", gltf("../secret.bin"), "outside the models folder"},
        {"an index past the buffer", gltf("tri.bin", 9), "reaches past its buffer"},
        {"a node cycle", R"({ "asset": { "version": "2.0" }, "scenes": [ { "nodes": [0] } ],
            "nodes": [ { "children": [1] }, { "children": [0] } ] })",
         "64 deep"},
        {"no triangles", R"({ "asset": { "version": "2.0" }, "scenes": [ { "nodes": [] } ] })", "holds no triangles"},
    };
    for (const Case& c : cases) {
        const auto got = read(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(got)) << c.what;
        const std::string& why = std::get<std::string>(got);
        EXPECT_NE(why.find("m.gltf"), std::string::npos) << c.what << ": " << why;
        EXPECT_NE(why.find(c.said), std::string::npos) << c.what << ": " << why;
    }
}

}  // namespace
}  // namespace br::app::render::test
