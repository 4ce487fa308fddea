// The 3D layer a plug-in hands back: its scene and the textures the scene's materials
// name are copied beside OUT with OUT's outputs, named after OUT, so that a 3DS reader
// finds every texture and a later run with another OUT keeps this one's files.
#include <dirent.h>
#include <gtest/gtest.h>
#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "CommandFixture.h"
#include "host/FileIdentity.h"
#include "host/HostFiles.h"
#include "host/PrivateFiles.h"

namespace {

using HostTest::HostCommands;
using HostTest::Lines;
using HostTest::Names;
using HostTest::ReadAll;
using HostTest::Selectors;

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
    const std::string sidecar = to + "/picture.png.marrowick";
    Set("PROBE_MAKE_FOLDER", sidecar.c_str());
    EXPECT_EQ(Run({"apply", in, "-o", to + "/picture.png"}), Host::kExitFailure);
    EXPECT_NE(messages.str().find(sidecar + ": cannot replace"), std::string::npos) << messages.str();
    EXPECT_EQ(
        Names(to),
        (std::vector<std::string>{"picture-unsaved.png", "picture-unsaved.png.marrowick", "picture.png.marrowick"}))
        << "the edit kept, and no part of the layer";
    ASSERT_EQ(rmdir(sidecar.c_str()), 0);
    for (const std::string& name : Names(to))
        unlink((to + "/" + name).c_str());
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

// While the private folder and its layers/ were open to others (by mistake), another
// user put a list of OUT's 3D layer there naming a file of the user's beside OUT: once
// the folder was mended, the next layer of OUT, with fewer textures, deleted that file,
// exit 0. A list that is not the user's own regular file with one name (and any in a
// layers/ others may write) names nothing: it is named once and left, and the files
// beside OUT stay.
TEST_F(ReturnedScene, ALayerListNotTheUsersOwnNamesNoFile)
{
    const std::string out = to + "/picture.png";
    ASSERT_EQ(Run({"apply", in, "-o", out}), 0) << messages.str();
    const std::string layers = dir / "state/marrowick-host/layers";
    ASSERT_EQ(Names(layers).size(), 1u);
    const std::string list = layers + "/" + Names(layers)[0];
    // One texture: a layer that took the list for its own would remove picture-3d-1.png.
    Export({{"temp0.png", "temp0.png", ""}}, "second");
    const std::vector<std::string> files = Names(to);
    const std::string texture = ReadAll(to + "/picture-3d-1.png");
    struct Case {
        const char* what;
        bool needsRoot;
        std::string says;
        void (*spoil)(const std::string& list);
        void (*mend)(const std::string& list);
    };
    const std::string leftAlone = list + ": the list of the 3D layer of " + out + " left alone, as it is ";
    const Case cases[] = {
        {"another user's", true, leftAlone + "another user's file, which no run of this user's made",
         [](const std::string& l) { ASSERT_EQ(chown(l.c_str(), 65534, 65534), 0); },
         [](const std::string& l) { ASSERT_EQ(chown(l.c_str(), geteuid(), getegid()), 0); }},
        {"with another name too", false, leftAlone + "a file with another name too",
         [](const std::string& l) { ASSERT_EQ(link(l.c_str(), (l + ".also").c_str()), 0); },
         [](const std::string& l) { ASSERT_EQ(unlink((l + ".also").c_str()), 0); }},
        {"a link", false, leftAlone + "a symbolic link",
         [](const std::string& l) {
             ASSERT_EQ(rename(l.c_str(), (l + ".real").c_str()), 0);
             ASSERT_EQ(symlink((l + ".real").c_str(), l.c_str()), 0);
         },
         [](const std::string& l) { ASSERT_EQ(rename((l + ".real").c_str(), l.c_str()), 0); }},
        {"in a folder others may write", false,
         layers + ": refused as the host's private folder, its group or other users may write in it (chmod 700 it",
         [](const std::string& l) { ASSERT_EQ(chmod(Host::FolderOf(l).c_str(), 0777), 0); },
         [](const std::string& l) { ASSERT_EQ(chmod(Host::FolderOf(l).c_str(), 0700), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && geteuid() != 0)
            continue;
        c.spoil(list);
        for (int run = 0; run < 2; ++run) {
            EXPECT_EQ(Run({"apply", in, "-o", out}), Host::kExitFailure) << messages.str();
            EXPECT_EQ(messages.str().find(c.says) != std::string::npos, run == 0) << "named once: " << messages.str();
            EXPECT_NE(messages.str().find("the 3D layer was not copied: " + to
                                          + "/picture-3d.3ds is no file of an earlier 3D layer of " + out),
                      std::string::npos)
                << messages.str();
            EXPECT_EQ(ReadAll(to + "/picture-3d-1.png"), texture);
            EXPECT_EQ(Names(to), files);
        }
        c.mend(list);
    }
    // With the layer's files gone, a list that is not the user's own is not replaced either.
    ASSERT_EQ(link(list.c_str(), (list + ".also").c_str()), 0);
    const std::string bytes = ReadAll(list);
    for (const char* name : {"picture-3d.3ds", "picture-3d-0.png", "picture-3d-1.png"})
        ASSERT_EQ(rename((to + "/" + name).c_str(), (dir / name).c_str()), 0);
    EXPECT_EQ(Run({"apply", in, "-o", out}), Host::kExitFailure) << messages.str();
    EXPECT_NE(messages.str().find("the 3D layer was not copied: " + list + ": the list of the 3D layer of " + out
                                  + " is a file with another name too"),
              std::string::npos)
        << messages.str();
    EXPECT_EQ(Names(to), (std::vector<std::string>{"picture.png", "picture.png.marrowick"}));
    EXPECT_EQ(ReadAll(list), bytes);
    ASSERT_EQ(unlink((list + ".also").c_str()), 0);
    for (const char* name : {"picture-3d.3ds", "picture-3d-0.png", "picture-3d-1.png"})
        ASSERT_EQ(rename((dir / name).c_str(), (to + "/" + name).c_str()), 0);
    // The user's own list again: the layer replaces the earlier one, whose second texture goes.
    ASSERT_EQ(Run({"apply", in, "-o", out}), 0) << messages.str();
    ExpectTexturesFound(to + "/picture-3d.3ds", {"picture-3d-0.png"});
    EXPECT_EQ(access((to + "/picture-3d-1.png").c_str(), F_OK), -1);
}

// A layer whose files have other numbers since its folder was copied (cp -a), as a
// stick mounted again numbers its files anew, is refused as "no file of an earlier 3D
// layer", which said nothing of why: the message gives the likely cause. A file that is
// another's there gets the plain refusal still.
TEST_F(ReturnedScene, ALayerWhoseFolderNumbersItsFilesAnewSaysSo)
{
    ASSERT_EQ(Run({"apply", in, "-o", to + "/picture.png"}), 0) << messages.str();
    const std::string copied = dir / "copied";
    ASSERT_EQ(system(("cp -a " + to + " " + copied).c_str()), 0);
    const std::string out = copied + "/picture.png";
    const std::vector<std::string> files = Names(copied);
    const std::string texture = ReadAll(copied + "/picture-3d-0.png");
    EXPECT_EQ(Run({"apply", in, "-o", out}), Host::kExitFailure) << messages.str();
    EXPECT_NE(messages.str().find("the 3D layer was not copied: " + copied
                                  + "/picture-3d.3ds is no file of an earlier 3D layer of " + out
                                  + " that this run can be sure of: it has the name, size and time of one, but other "
                                    "file numbers, most likely as the folder's file system numbers its files anew"),
              std::string::npos)
        << messages.str();
    EXPECT_EQ(Names(copied), files);
    EXPECT_EQ(ReadAll(copied + "/picture-3d-0.png"), texture);

    const std::string other = dir / "other";
    ASSERT_EQ(mkdir(other.c_str(), 0700), 0);
    std::ofstream(other + "/picture-3d.3ds") << "a scene of someone else's";
    EXPECT_EQ(Run({"apply", in, "-o", other + "/picture.png"}), Host::kExitFailure) << messages.str();
    EXPECT_NE(messages.str().find(other + "/picture-3d.3ds is no file of an earlier 3D layer of " + other
                                  + "/picture.png (move it away for the layer to take its name)"),
              std::string::npos)
        << messages.str();
}

// The textures' names beside OUT were checked against IMAGE alone: a --lower,
// --selection or --clipboard image of such a name was replaced by a texture, and so was
// an earlier result the host wrote there, whose sidecar then paired with the texture.
// Each stays, and the edit is written without the layer.
TEST_F(ReturnedScene, TheLayerReplacesNoInputOfTheRunAndNoFileItDidNotWrite)
{
    const std::string out = to + "/picture.png";
    const std::string png = Host::EncodePng(HostTest::Pattern(4, 4, 3, 8), {});
    const std::string gray = Host::EncodePng(HostTest::Pattern(4, 4, 1, 8), {});
    struct Case {
        std::string option; // the input named so, or none
        std::string name; // beside OUT
        std::string bytes;
        bool earlierResult; // the host's own result of another run, with its sidecar
        std::string says;
    };
    const Case cases[] = {
        {"--lower", "picture-3d-0.png", png, false, "picture-3d-0.png is the --lower image"},
        {"--selection", "picture-3d-1.png", gray, false, "picture-3d-1.png is the --selection image"},
        {"--clipboard", "picture-3d.3ds", png, false, "picture-3d.3ds is the --clipboard image"},
        {"", "picture-3d-0.png", "", true, "picture-3d-0.png is no file of an earlier 3D layer of " + out},
        {"", "picture-3d.3ds", "a scene of the user's", false, "picture-3d.3ds is no file of an earlier 3D layer"},
    };
    for (const Case& c : cases) {
        for (const std::string& name : Names(to))
            unlink((to + "/" + name).c_str());
        const std::string path = to + "/" + c.name;
        if (c.earlierResult) {
            Set("PROBE_RETURN_FILE", nullptr);
            ASSERT_EQ(Run({"apply", in, "-o", path}), 0) << messages.str();
            Set("PROBE_RETURN_FILE", (from + "/temp.3ds").c_str());
        } else {
            std::ofstream(path, std::ios::binary) << c.bytes;
        }
        const std::string kept = ReadAll(path), keptSidecar = ReadAll(path + ".marrowick");
        std::vector<std::string> args = {"apply", in, "-o", out};
        if (!c.option.empty())
            args.insert(args.end(), {c.option, path});
        EXPECT_EQ(Run(args), Host::kExitFailure) << c.says;
        EXPECT_NE(messages.str().find("the 3D layer was not copied: " + to + "/" + c.says), std::string::npos)
            << messages.str();
        EXPECT_EQ(ReadAll(path), kept) << c.says;
        EXPECT_EQ(ReadAll(path + ".marrowick"), keptSidecar) << c.says;
        std::vector<std::string> expected = {c.name, "picture.png", "picture.png.marrowick"};
        if (c.earlierResult)
            expected.insert(expected.begin() + 1, c.name + ".marrowick");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Names(to), expected) << c.says << ": the edit written, no part of the layer";
    }
}

// A later run with fewer planes left the earlier run's extra textures beside the new
// layer. The layer is replaced as a whole, also after a run that made none; a file of
// a texture's name that no layer wrote stays.
TEST_F(ReturnedScene, ALayerReplacesTheEarlierLayerOfItsOutputAsAWhole)
{
    const std::string out = to + "/picture.png";
    auto textures = [](int n) {
        std::vector<Material> m;
        for (int i = 0; i < n; ++i)
            m.push_back({"temp" + std::to_string(i) + ".png", "temp" + std::to_string(i) + ".png", ""});
        return m;
    };
    Export(textures(3), "first");
    ASSERT_EQ(Run({"apply", in, "-o", out}), 0) << messages.str();
    std::ofstream(to + "/picture-3d-7.png") << "the user's";
    Export(textures(2), "second");
    ASSERT_EQ(Run({"apply", in, "-o", out}), 0) << messages.str();
    ExpectTexturesFound(to + "/picture-3d.3ds", {"picture-3d-0.png", "picture-3d-1.png"});
    EXPECT_EQ(Names(to),
              (std::vector<std::string>{"picture-3d-0.png", "picture-3d-1.png", "picture-3d-7.png", "picture-3d.3ds",
                                        "picture.png", "picture.png.marrowick"}));
    Set("PROBE_RETURN_FILE", nullptr);
    ASSERT_EQ(Run({"apply", in, "-o", out}), 0) << messages.str();
    Set("PROBE_RETURN_FILE", (from + "/temp.3ds").c_str());
    Export(textures(1), "third");
    ASSERT_EQ(Run({"apply", in, "-o", out}), 0) << messages.str();
    ExpectTexturesFound(to + "/picture-3d.3ds", {"picture-3d-0.png"});
    EXPECT_EQ(Names(to),
              (std::vector<std::string>{"picture-3d-0.png", "picture-3d-7.png", "picture-3d.3ds", "picture.png",
                                        "picture.png.marrowick"}));
    EXPECT_EQ(ReadAll(to + "/picture-3d-7.png"), "the user's");
}

// A planted OUT.marrowick whose layer list named files of the user's beside OUT (by the
// identities stat shows) had an edit with Return 3D Layer, and a plain apply OUT -o OUT,
// replace or remove them, exit 0. Only the list the host keeps in the user's private
// folder says which files a layer may replace; the sidecar still gives apply its run.
TEST_F(ReturnedScene, APlantedSidecarsLayerListReplacesAndRemovesNoFileOfTheUsers)
{
    const std::string out = to + "/picture.png";
    // A sidecar of a run that handed back a layer, as one is made elsewhere.
    const std::string elsewhere = dir / "elsewhere";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    ASSERT_EQ(Run({"apply", in, "-o", elsewhere + "/picture.png"}), 0) << messages.str();
    const Host::SidecarContents genuine = Host::ParseSidecar(ReadAll(elsewhere + "/picture.png.marrowick"));
    ASSERT_TRUE(genuine.layer.empty()) << "the host lists no layer in a sidecar";
    auto identity = [](const std::string& path) { return *Host::IdentityAt(path); };
    struct Case {
        const char* what;
        std::vector<std::string> users; // files of the user's beside OUT that the sidecar lists
        bool edit; // an edit of IMAGE, or apply OUT -o OUT
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"an edit, the listed files beyond the new layer's", {"picture-3d-1.png", "picture-3d-5.png"}, true, 0, ""},
        {"apply OUT -o OUT, the listed files beyond the new layer's",
         {"picture-3d-1.png", "picture-3d-5.png"},
         false,
         0,
         ""},
        {"an edit, the listed scene",
         {"picture-3d.3ds"},
         true,
         Host::kExitFailure,
         "the 3D layer was not copied: " + to + "/picture-3d.3ds is no file of an earlier 3D layer of " + out},
        {"apply OUT -o OUT, the listed scene",
         {"picture-3d.3ds"},
         false,
         Host::kExitFailure,
         "refused before the run, as its 3D layer would not be copied: " + to
             + "/picture-3d.3ds is no file of an earlier 3D layer"},
    };
    Export({{"temp0.png", "temp0.png", ""}}, "one plane's");
    for (const Case& c : cases) {
        for (const std::string& name : Names(to))
            unlink((to + "/" + name).c_str());
        std::ofstream(out, std::ios::binary) << ReadAll(in);
        Host::SidecarContents planted = genuine;
        for (const std::string& name : c.users) {
            std::ofstream(to + "/" + name) << "the user's " << name;
            planted.layer.push_back({name, identity(to + "/" + name)});
        }
        std::ofstream(out + ".marrowick", std::ios::binary) << Host::FormatSidecar(planted);
        std::vector<std::string> args = c.edit
            ? std::vector<std::string>{"edit", in, "-o", out, "--headless", "--script", dir / "nothing.events"}
            : std::vector<std::string>{"apply", out, "-o", out};
        std::ofstream(dir / "nothing.events") << "# nothing to play\n";
        EXPECT_EQ(Run(args), c.status) << c.what << ": " << messages.str();
        if (!c.says.empty()) {
            EXPECT_NE(messages.str().find(c.says), std::string::npos) << c.what << ": " << messages.str();
        }
        for (const std::string& name : c.users)
            EXPECT_EQ(ReadAll(to + "/" + name), "the user's " + name) << c.what;
        if (c.status == 0) {
            ExpectTexturesFound(to + "/picture-3d.3ds", {"picture-3d-0.png"});
        }
    }
}

int killAfter = 0;

// The commit that replaces a layer with a smaller one, killed after each of its renames:
// the next run completes it, and the smaller layer stands whole.
TEST_F(ReturnedScene, ALayerCommitKilledOnTheWayIsCompletedWhole)
{
    const std::string out = to + "/picture.png";
    for (killAfter = 1;; ++killAfter) {
        for (const std::string& name : Names(to))
            unlink((to + "/" + name).c_str());
        Export({{"temp0.png", "temp0.png", ""}, {"temp1.png", "temp1.png", ""}, {"temp2.png", "temp2.png", ""}},
               "first");
        ASSERT_EQ(Run({"apply", in, "-o", out}), 0) << messages.str();
        Export({{"temp0.png", "temp0.png", ""}}, "second");
        const pid_t child = fork();
        if (child == 0) {
            Host::FileCommit::afterRename = [](int made) {
                if (made == killAfter)
                    raise(SIGKILL);
            };
            _exit(Run({"apply", in, "-o", out}));
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (!WIFSIGNALED(status))
            break;
        Set("PROBE_ANSWER_3", "1");
        EXPECT_EQ(Run({"apply", in, "-o", dir / "other.png"}), Host::kExitCancelled) << messages.str();
        Set("PROBE_ANSWER_3", nullptr);
        const std::string why = "killed after " + std::to_string(killAfter) + " renames";
        ExpectTexturesFound(to + "/picture-3d.3ds", {"picture-3d-0.png"});
        EXPECT_EQ(
            Names(to),
            (std::vector<std::string>{"picture-3d-0.png", "picture-3d.3ds", "picture.png", "picture.png.marrowick"}))
            << why;
        if (HasFailure())
            break;
    }
    // OUT, its sidecar, the scene, a texture and the layer's list replaced, two textures
    // removed, then the state renamed over at once.
    EXPECT_EQ(killAfter, 14) << "thirteen renames, then the run that ended";
}

// An apply replaying a run that handed back a 3D layer hands one back too: where its
// scene or first texture would replace one of its inputs, it is refused before it runs.
TEST_F(ReturnedScene, AReplayWhoseLayerWouldReplaceAnInputIsRefusedBeforeItRuns)
{
    const std::string first = to + "/picture.png", again = to + "/again.png";
    ASSERT_EQ(Run({"apply", in, "-o", first}), 0) << messages.str();
    for (const std::string name : {"again-3d-0.png", "again-3d.3ds"}) {
        const std::string lower = to + "/" + name;
        std::ofstream(lower, std::ios::binary) << Host::EncodePng(HostTest::Pattern(4, 4, 3, 8), {});
        const std::string kept = ReadAll(lower);
        unlink(log.c_str());
        EXPECT_EQ(Run({"apply", first, "-o", again, "--lower", lower}), Host::kExitFailure) << name;
        EXPECT_NE(messages.str().find("refused before the run, as its 3D layer would not be copied: " + lower
                                      + " is the --lower image"),
                  std::string::npos)
            << messages.str();
        EXPECT_TRUE(Selectors(Lines(log)).empty()) << name << ": the plug-in never ran";
        EXPECT_EQ(ReadAll(lower), kept);
        EXPECT_EQ(access(again.c_str(), F_OK), -1);
        unlink(lower.c_str());
    }
}

} // namespace
