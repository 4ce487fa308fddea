#pragma once
// Small helpers of the file-layer tests: the code a call throws, texts in UTF-8, and
// files made and read directly through the system library.

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "framework/foundation/CString.h"
#include "framework/foundation/CSystemError.h"

namespace filetest {

// The CSystemError code the call throws; 0 when it throws nothing.
template <typename Call>
int ThrownCode(Call&& call)
{
    try {
        call();
    } catch (const Kalvex::CSystemError& e) {
        return e.Code();
    }
    return 0;
}

inline std::string U8(const Kalvex::CString& text)
{
    return text.GetUTF8String();
}

inline Kalvex::CString Text(const std::string& utf8)
{
    Kalvex::CString text;
    if (!utf8.empty())
        text.AssignUTF8(reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<unsigned int>(utf8.size()));
    return text;
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

inline bool IsFolder(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace filetest
