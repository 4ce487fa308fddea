#pragma once
// Records what the desktop opener would run instead of running it, for as long as
// the recorder lives.

#include <string>
#include <vector>

#include "platform/system/Launcher.h"

class LaunchRecorder {
public:
    LaunchRecorder()
    {
        Native::SetLaunchHandler([this](const std::vector<std::string>& argv) {
            runs.push_back(argv);
            return 0;
        });
    }
    ~LaunchRecorder() { Native::SetLaunchHandler(nullptr); }
    LaunchRecorder(const LaunchRecorder&) = delete;
    LaunchRecorder& operator=(const LaunchRecorder&) = delete;

    std::vector<std::vector<std::string>> runs;
};

// A URL with its %XX escapes turned back into bytes.
inline std::string PercentDecoded(const std::string& url)
{
    std::string out;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size()) {
            out += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += url[i];
        }
    }
    return out;
}
