#pragma once
// A scratch folder in which tests write resource sources, compile them into a resource
// file with the build's resource compiler, and open it on the resource chain.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/resources/ResourceManager.h"

namespace TestSupport {

// UTF-16 units of ASCII text, in either byte order, optionally with a byte-order mark.
inline std::string Utf16(const std::string& ascii, bool bigEndian, bool mark)
{
    std::string out;
    auto unit = [&](unsigned v) {
        const char hi = char(v >> 8), lo = char(v & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    if (mark)
        unit(0xFEFF);
    for (unsigned char c : ascii)
        unit(c);
    return out;
}

class ResourceFixture {
public:
    explicit ResourceFixture(const std::string& tag)
        : folder_(std::filesystem::temp_directory_path() / (tag + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~ResourceFixture()
    {
        if (file_ > 0)
            Native::ResourceManager::Get().CloseFile(file_);
        std::filesystem::remove_all(folder_);
    }

    std::string Folder() const { return folder_.string(); }
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    // Compiles the description lines with rescomp and opens the result; it becomes current.
    short CompileAndOpen(const std::string& description)
    {
        Write("resources.txt", description);
        const std::string out = (folder_ / "fixture.rsrc").string();
        const std::string command =
            std::string(ORTH_BUILD_DIR) + "/tools/rescomp '" + (folder_ / "resources.txt").string() + "' '" + out + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        file_ = Native::ResourceManager::Get().OpenFile(out);
        EXPECT_GT(file_, 0);
        return file_;
    }

private:
    std::filesystem::path folder_;
    short file_ = -1;
};

} // namespace TestSupport
