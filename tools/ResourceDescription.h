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
  std::string file;  // relative to the description's folder
  int line = 0;
};

// Parses description text; source names it in errors. Blank lines and lines whose
// first non-blank character is '#' are skipped. A type with blanks is written in
// single quotes ('ab c'); a name is written in double quotes, with \" and \\ escapes.
std::vector<ResourceEntry> ParseDescription(const std::string& text, const std::string& source);

// Reads the description and every file it names, and returns the packed resource file.
Native::ResourceFile CompileDescription(const std::string& descriptionPath);

// The files a description reads, for the build's dependency list.
std::vector<std::string> DescriptionInputs(const std::string& descriptionPath);

}  // namespace Orthelion::Tools
