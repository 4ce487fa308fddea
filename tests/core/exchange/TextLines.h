#pragma once
// Splits export text into its lines, for checking line counts and contents.

#include <string>
#include <vector>

namespace textcheck {

// Lines without their line feed. ok is false when the text holds a carriage
// return or does not end with a line feed.
struct Lines {
    bool ok = false;
    std::vector<std::string> lines;
};

inline Lines Split(std::string const& text)
{
    Lines result;
    result.ok = !text.empty() && text.back() == '\n' && text.find('\r') == std::string::npos;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            result.lines.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    return result;
}

template <class Bytes>
Lines Split(Bytes const& bytes)
{
    return Split(std::string(bytes.begin(), bytes.end()));
}

} // namespace textcheck
