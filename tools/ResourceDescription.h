#pragma once
// The resource compiler's input: a description listing one resource a line, as
//   TYPE ID ["name"] FILE
// with files relative to the description's folder, and its packing into a resource file.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/resources/ResourceFile.h"

namespace Orthelion::Tools {

// A description that cannot be compiled; the text names the file and line.
class DescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ResourceEntry {
    std::uint32_t type = 0;
    std::int16_t id = 0;
    std::optional<std::string> name;
    std::string file; // relative to the description's folder
    int line = 0;
};

// Parses description text; source names it in errors. Blank lines and lines whose
// first non-blank character is '#' are skipped; a comment after an entry is an error
// (a file name may hold '#', but not after a blank). A type with blanks is written in
// single quotes ('ab c'); a name is written in double quotes, with \" and \\ escapes.
// A NUL byte anywhere, a type and id given twice, and a type and name given twice are
// errors.
std::vector<ResourceEntry> ParseDescription(const std::string& text, const std::string& source);

// Reads the description and every file it names, and returns the packed resource file.
// Each file must be a regular file (no device, FIFO or folder) that lies inside the
// description's folder once links are resolved, of at most the size a resource file
// may have; the errors name the description's file and line.
Native::ResourceFile CompileDescription(const std::string& descriptionPath);

// The files a description reads, for the build's dependency list.
std::vector<std::string> DescriptionInputs(const std::string& descriptionPath);

// A make-style rule "target: prerequisites" with the paths escaped as make and ninja
// read them back ('$' as "$$", '#' and blanks after a backslash). A path holding a line
// break cannot be written and is a DescriptionError.
std::string MakeDependencyList(const std::string& target, const std::vector<std::string>& prerequisites);

// What rescomp does: packs the description into output and, when depfile is not empty,
// writes its dependency list there. Both files are written in full beside their places
// first and take them only when both were written, so a failure changes neither.
void CompileToFiles(const std::string& descriptionPath, const std::string& output, const std::string& depfile);

} // namespace Orthelion::Tools
