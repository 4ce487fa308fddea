// Any bytes as a resource description, compiled in a folder that holds plain files, a
// link inside, links out of it, a FIFO and a folder: every entry has a relative file
// inside the folder and a type and id (and a name) given once; a compiled description
// packs into a file the loader opens, holding each entry's file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "tools/ResourceDescription.h"

namespace fs = std::filesystem;

namespace {

// Names the invariant that failed before the crash that libFuzzer reports.
[[noreturn]] void Broken(int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken\n", __FILE__, line);
    std::abort();
}

std::string g_folder;
std::string g_top;

// The folder's files by name, with their contents.
const std::map<std::string, std::string> kFiles = {
    {"a.txt", "alpha"}, {"b.bin", std::string("\0\1\2", 3)}, {"sub/c.txt", "gamma"}, {"empty", ""}};

void MakeFolder()
{
    char pattern[] = "/tmp/orth-fuzz-desc-XXXXXX";
    if (!mkdtemp(pattern))
        Broken(__LINE__);
    const fs::path top = fs::canonical(pattern);
    fs::create_directories(top / "res/sub");
    std::ofstream(top / "secret.txt") << "outside";
    for (const auto& [name, bytes] : kFiles)
        std::ofstream(top / "res" / name, std::ios::binary) << bytes;
    fs::create_symlink("a.txt", top / "res/link");
    fs::create_symlink("../secret.txt", top / "res/out");
    fs::create_symlink("/dev/zero", top / "res/zero");
    fs::create_symlink("..", top / "res/sub/up");
    if (mkfifo((top / "res/fifo").c_str(), 0600) != 0)
        Broken(__LINE__);
    g_folder = (top / "res").string();
    g_top = top.string();
    std::atexit([] { fs::remove_all(g_top); });
}

bool InsideFolder(const std::string& file)
{
    std::error_code error;
    const fs::path resolved = fs::canonical(fs::path(g_folder) / file, error);
    if (error)
        return false;
    const std::string text = resolved.string();
    return text.size() > g_folder.size() && text.compare(0, g_folder.size(), g_folder) == 0
        && text[g_folder.size()] == '/';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (g_folder.empty())
        MakeFolder();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<Orthelion::Tools::ResourceEntry> entries;
    try {
        entries = Orthelion::Tools::ParseDescription(text, "fuzz.txt");
    } catch (const Orthelion::Tools::DescriptionError&) {
        return 0;
    }
    std::set<std::pair<std::uint32_t, std::int16_t>> ids;
    std::set<std::pair<std::uint32_t, std::string>> names;
    for (const auto& e : entries) {
        if (e.file.empty() || e.file.front() == '/')
            Broken(__LINE__);
        for (const auto& part : fs::path(e.file))
            if (part == "..")
                Broken(__LINE__);
        if (e.file.find('\0') != std::string::npos)
            Broken(__LINE__);
        if (e.name && (e.name->size() > 255 || e.name->find('\0') != std::string::npos))
            Broken(__LINE__);
        if (!ids.insert({e.type, e.id}).second)
            Broken(__LINE__);
        if (e.name && !names.insert({e.type, *e.name}).second)
            Broken(__LINE__);
    }

    const std::string description = g_folder + "/desc.txt";
    std::ofstream(description, std::ios::binary | std::ios::trunc) << text;
    Native::ResourceFile file;
    try {
        file = Orthelion::Tools::CompileDescription(description);
    } catch (const Orthelion::Tools::DescriptionError&) {
        return 0;
    }
    const Native::ResourceFile back = Native::ResourceFile::Parse(file.Serialize());
    for (const auto& e : entries) {
        if (!InsideFolder(e.file))
            Broken(__LINE__);
        const auto* r = back.Find(e.type, e.id);
        if (!r || r->name != e.name)
            Broken(__LINE__);
        const std::string resolved = fs::canonical(fs::path(g_folder) / e.file).lexically_relative(g_folder).string();
        const auto known = kFiles.find(resolved);
        const auto bytes = back.Data(*r);
        if (resolved != "desc.txt"
            && (known == kFiles.end() || std::string(bytes.begin(), bytes.end()) != known->second))
            Broken(__LINE__);
    }
    return 0;
}
