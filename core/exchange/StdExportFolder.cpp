#include "core/exchange/StdExportFolder.h"

#include <fstream>
#include <utility>

#include "core/exchange/export_error.h"
#include "core/model/OStdByteStream.h"
#include "core/model/byte_stream_exception.h"

namespace Tavolin {

namespace {

class StdExportFile : public ExportFile {
public:
    StdExportFile(std::filesystem::path const& path, std::string name)
        : file_(path, std::ios::binary | std::ios::out | std::ios::trunc), stream_(file_), name_(std::move(name))
    {
        if (!file_.is_open())
            throw export_error("cannot create the file " + name_);
    }

    OByteStream& Stream() override { return stream_; }
    std::string DisplayName() const override { return name_; }
    void Close() override
    {
        if (!file_.is_open())
            return;
        file_.close();
        if (file_.fail())
            throw byte_stream_exception();
    }

private:
    std::ofstream file_;
    OStdByteStream stream_;
    std::string name_;
};

bool ReachesOutside(std::string const& name)
{
    return name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos
        || name.find('\0') != std::string::npos;
}

} // namespace

StdExportFolder::StdExportFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::unique_ptr<ExportFile> StdExportFolder::CreateFile(std::string const& name)
{
    if (ReachesOutside(name))
        throw export_error("not a file name: " + name);
    return std::make_unique<StdExportFile>(folder_ / name, name);
}

} // namespace Tavolin
