// The 3D layer a plug-in hands back: its scene and the textures the scene's materials
// name are copied beside OUT with OUT's outputs, named after OUT, so that a 3DS reader
// finds every texture and a later run with another OUT keeps this one's files.
#include <dirent.h>
#include <gtest/gtest.h>
#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "CommandFixture.h"
#include "host/HostFiles.h"

namespace {

using HostTest::HostCommands;
using HostTest::Names;
using HostTest::ReadAll;

// A 3DS chunk: id and length (header included), little-endian, then the data.
std::string Chunk(std::uint16_t id, const std::string& data)
{
    std::string out;
    out.push_back(char(id & 0xFF));
    out.push_back(char(id >> 8));
    const std::uint32_t length = std::uint32_t(data.size() + 6);
    for (int i = 0; i < 4; ++i)
        out.push_back(char((length >> (8 * i)) & 0xFF));
    return out + data;
}

std::string Text(const std::string& s)
{
    return s + std::string(1, '\0');
}

struct Material {
    std::string name;
    std::string texture;
    std::string bump; // none when empty
};

// A scene of materials, each with its texture map and perhaps a bump map, as a 3DS
// writer lays them out, with a chunk the copy must keep as it is.
std::string Scene(const std::vector<Material>& materials)
{
    std::string scene = Chunk(0x3D3E, std::string("\x03\0\0\0", 4));
    for (const Material& m : materials) {
        std::string body = Chunk(0xA000, Text(m.name));
        body += Chunk(0xA200, Chunk(0xA300, Text(m.texture)) + Chunk(0xA351, std::string("\0\0", 2)));
        if (!m.bump.empty())
            body += Chunk(0xA230, Chunk(0xA300, Text(m.bump)));
        body += Chunk(0xA010, Chunk(0x0011, "\x96\x96\x96"));
        scene += Chunk(0xAFFF, body);
    }
    return Chunk(0x4D4D, Chunk(0x0002, std::string("\x03\0\0\0", 4)) + Chunk(0x3D3D, scene));
}

// Each material's name, texture map and bump map as lib3ds reads them.
std::vector<Material> Read3ds(const std::string& path)
{
    std::vector<Material> materials;
    Lib3dsFile* file = lib3ds_file_load(path.c_str());
    if (!file)
        return materials;
    for (Lib3dsMaterial* m = file->materials; m; m = m->next)
        materials.push_back({m->name, m->texture1_map.name, m->bump_map.name});
    lib3ds_file_free(file);
    return materials;
}

class ReturnedScene : public HostCommands {
protected:
    void SetUp() override
    {
        HostCommands::SetUp();
        in = Image(HostTest::Pattern(4, 4, 3, 8));
        EXPECT_EQ(mkdir(from.c_str(), 0700), 0);
        EXPECT_EQ(mkdir(to.c_str(), 0700), 0);
        Export({{"temp0.png", "temp0.png", "temp0.png"}, {"temp1.png", "temp1.png", ""}}, "first");
        Set("PROBE_RETURN_FILE", (from + "/temp.3ds").c_str());
    }
    // The plug-in's export: the scene and, for each texture it names, distinct bytes.
    void Export(const std::vector<Material>& materials, const std::string& tag)
    {
        std::ofstream(from + "/temp.3ds", std::ios::binary) << Scene(materials);
        for (const Material& m : materials)
            std::ofstream(from + "/" + m.texture, std::ios::binary) << "texture " << m.texture << " of the " << tag;
    }
    // Every texture the scene's materials name lies beside it, and is the texture the
    // plug-in made for that material.
    void ExpectTexturesFound(const std::string& scene, const std::vector<std::string>& expected)
    {
        const std::vector<Material> materials = Read3ds(scene);
        ASSERT_EQ(materials.size(), expected.size()) << scene;
        for (std::size_t i = 0; i < materials.size(); ++i) {
            const Material& m = materials[i];
            EXPECT_EQ(m.texture, expected[i]);
            EXPECT_LT(m.texture.size(), 64u) << "a name a 3DS reader keeps";
            EXPECT_EQ(m.texture.find(' '), std::string::npos);
            EXPECT_EQ(ReadAll(to + "/" + m.texture), ReadAll(from + "/" + m.name)) << m.texture;
            if (!m.bump.empty()) {
                EXPECT_EQ(m.bump, m.texture) << "one file, one name";
            }
        }
    }

    std::string in;
    std::string from = dir / "export";
    std::string to = dir / "out";
};

// The scene came beside OUT as temp.3ds with its textures left in the plug-in's folder,
// and the next run's temp.3ds replaced it.
TEST_F(ReturnedScene, TheSceneAndItsTexturesAreCopiedBesideTheOutputUnderItsName)
{
    ASSERT_EQ(Run({"apply", in, "-o", to + "/picture.png"}), 0) << messages.str();
    EXPECT_NE(messages.str().find("the 3D layer is " + to + "/picture-3d.3ds"), std::string::npos) << messages.str();
    ExpectTexturesFound(to + "/picture-3d.3ds", {"picture-3d-0.png", "picture-3d-1.png"});
    EXPECT_EQ(Read3ds(to + "/picture-3d.3ds")[0].bump, "picture-3d-0.png") << "every map of a material";
    EXPECT_EQ(Names(to),
              (std::vector<std::string>{"picture-3d-0.png", "picture-3d-1.png", "picture-3d.3ds", "picture.png",
                                        "picture.png.marrowick"}));
    const std::string firstTexture = ReadAll(to + "/picture-3d-0.png");

    // Another output, another scene: the first stays.
    Export({{"temp0.png", "temp0.png", ""}, {"temp1.png", "temp1.png", ""}, {"temp2.png", "temp2.png", ""}}, "second");
    ASSERT_EQ(Run({"apply", in, "-o", to + "/second.png"}), 0) << messages.str();
    ExpectTexturesFound(to + "/second-3d.3ds", {"second-3d-0.png", "second-3d-1.png", "second-3d-2.png"});
    EXPECT_EQ(ReadAll(to + "/picture-3d-0.png"), firstTexture);
    EXPECT_EQ(Read3ds(to + "/picture-3d.3ds").size(), 2u);

    // The same output again: its 3D layer is replaced with it.
    ASSERT_EQ(Run({"apply", in, "-o", to + "/picture.png"}), 0) << messages.str();
    ExpectTexturesFound(to + "/picture-3d.3ds", {"picture-3d-0.png", "picture-3d-1.png", "picture-3d-2.png"});
}

// A name a 3DS reader would not take (over 63 bytes, spaces, letters beyond ASCII) is
// made one it takes, and two outputs that differ only where it was cut stay apart.
TEST_F(ReturnedScene, AnOutputNameThatAReaderWouldNotTakeGivesTexturesNamesItTakes)
{
    const std::string longName = "holiday photo " + std::string(60, 'x') + " \xC3\xA9t\xC3\xA9";
    for (const std::string& name : {longName + " 1", longName + " 2"}) {
        ASSERT_EQ(Run({"apply", in, "-o", to + "/" + name + ".png"}), 0) << messages.str();
        const std::vector<Material> materials = Read3ds(to + "/" + name + "-3d.3ds");
        ASSERT_EQ(materials.size(), 2u) << "the scene reads";
        ExpectTexturesFound(to + "/" + name + "-3d.3ds", {materials[0].texture, materials[1].texture});
        EXPECT_NE(materials[0].texture, materials[1].texture);
    }
    std::size_t textures = 0;
    for (const std::string& name : Names(to))
        textures +=
            name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0 && name.find(' ') == std::string::npos;
    EXPECT_EQ(textures, 4u) << "two textures for each output, none shared";
}

// A commit that fails leaves no part of the 3D layer; a scene that cannot be copied
// leaves the edit written, and says why.
TEST_F(ReturnedScene, TheSceneGoesWithTheOutputsOrNotAtAllAndNeverCostsTheEdit)
{
    const std::string state = dir / "state/marrowick-host/state";
    Set("PROBE_MAKE_FOLDER", state.c_str());
    EXPECT_EQ(Run({"apply", in, "-o", to + "/picture.png"}), Host::kExitFailure);
    EXPECT_NE(messages.str().find(state + ": cannot replace"), std::string::npos) << messages.str();
    EXPECT_EQ(Names(to), std::vector<std::string>{});
    ASSERT_EQ(rmdir(state.c_str()), 0);
    Set("PROBE_MAKE_FOLDER", nullptr);

    ASSERT_EQ(symlink((from + "/temp.3ds").c_str(), (from + "/link.3ds").c_str()), 0);
    std::ofstream(from + "/scene.txt") << "not a scene";
    const std::string away = dir / "away.png";
    std::ofstream(away) << "a file outside the export";
    std::ofstream(from + "/outside.3ds", std::ios::binary) << Scene({{"a", "../away.png", ""}});
    std::ofstream(from + "/missing.3ds", std::ios::binary) << Scene({{"a", "temp0.png", ""}, {"b", "none.png", ""}});
    std::string cut = Scene({{"a", "temp0.png", ""}});
    cut[2] = char(cut[2] + 1); // the main chunk longer than the file
    std::ofstream(from + "/cut.3ds", std::ios::binary) << cut;
    const struct {
        std::string file;
        std::string message;
    } refused[] = {
        {from + "/link.3ds", "symbolic link"},
        {from, "not a regular file"},
        {from + "/none.3ds", "does not exist"},
        {"export/temp.3ds", "not a full path"},
        {from + "/..", "not a full path"},
        {"", "not a full path"},
        {from + "/scene.txt", "not a 3DS scene"},
        {from + "/cut.3ds", "not a 3DS scene"},
        {from + "/outside.3ds", "not a file beside it: \"../away.png\""},
        {from + "/missing.3ds", "names the texture " + from + "/none.png, which does not exist"},
    };
    for (const auto& r : refused) {
        Set("PROBE_RETURN_FILE", r.file.c_str());
        EXPECT_EQ(Run({"apply", in, "-o", to + "/picture.png"}), Host::kExitFailure) << r.file;
        EXPECT_NE(messages.str().find("the 3D layer was not copied"), std::string::npos) << messages.str();
        EXPECT_NE(messages.str().find(r.message), std::string::npos) << messages.str();
        EXPECT_EQ(Names(to), (std::vector<std::string>{"picture.png", "picture.png.marrowick"})) << r.file;
    }
    EXPECT_EQ(ReadAll(away), "a file outside the export");

    // An image whose name a texture would take is edited, its 3D layer not copied.
    Set("PROBE_RETURN_FILE", (from + "/temp.3ds").c_str());
    const std::string image = to + "/picture-3d-1.png";
    std::ofstream(image, std::ios::binary) << ReadAll(in);
    EXPECT_EQ(Run({"apply", image, "-o", to + "/picture.png"}), Host::kExitFailure);
    EXPECT_NE(messages.str().find(image + " is the image edited"), std::string::npos) << messages.str();
    EXPECT_EQ(ReadAll(image), ReadAll(in));
    EXPECT_EQ(Names(to), (std::vector<std::string>{"picture-3d-1.png", "picture.png", "picture.png.marrowick"}));
}

} // namespace
