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
        : mFile(path, std::ios::binary | std::ios::out | std::ios::trunc), mStream(mFile), mName(std::move(name))
    {
        if (!mFile.is_open())
            throw export_error("cannot create the file " + mName);
    }

    OByteStream& Stream() override { return mStream; }
    std::string DisplayName() const override { return mName; }
    void Close() override
    {
        if (!mFile.is_open())
            return;
        mFile.close();
        if (mFile.fail())
            throw byte_stream_exception();
    }

private:
    std::ofstream mFile;
    OStdByteStream mStream;
    std::string mName;
};

bool ReachesOutside(std::string const& name)
{
    return name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos
        || name.find('\0') != std::string::npos;
}

} // namespace

StdExportFolder::StdExportFolder(std::filesystem::path folder) : mFolder(std::move(folder)) {}

std::unique_ptr<ExportFile> StdExportFolder::CreateFile(std::string const& name)
{
    if (ReachesOutside(name))
        throw export_error("not a file name: " + name);
    return std::make_unique<StdExportFile>(mFolder / name, name);
}

} // namespace Tavolin
