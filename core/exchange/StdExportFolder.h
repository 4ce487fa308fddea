#pragma once
// An export folder on the file system through the standard library.

#include <filesystem>

#include "core/exchange/ExportFolder.h"

namespace Tavolin {

class StdExportFolder : public ExportFolder {
public:
    explicit StdExportFolder(std::filesystem::path folder);

    // A name that is empty, "." or "..", or holds "/" or a NUL, would reach
    // outside the folder and is refused with export_error, as is a file that
    // cannot be made; write failures are byte_stream_exception.
    std::unique_ptr<ExportFile> CreateFile(std::string const& name) override;
    // The files are written in place: each has its name once closed.
    void Commit() override {}

private:
    std::filesystem::path folder_;
};

} // namespace Tavolin
