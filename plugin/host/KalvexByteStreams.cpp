#include "plugin/host/KalvexByteStreams.h"

#include "framework/foundation/CFile.h"
#include "framework/foundation/CString.h"

namespace Tavolin {

IKalvexByteStream::~IKalvexByteStream() = default;

unsigned char IKalvexByteStream::Get()
{
    return container_.Get_char8();
}

void IKalvexByteStream::ReadBlock(unsigned char* data, unsigned int count)
{
    container_.Get(data, count);
}

unsigned long long IKalvexByteStream::CurPos() const
{
    return container_.GetPosition();
}

void IKalvexByteStream::CurPos(unsigned long long position)
{
    container_.SetReadPosition(position);
}

unsigned long long IKalvexByteStream::Length() const
{
    return container_.GetLength();
}

OKalvexByteStream::~OKalvexByteStream() = default;

void OKalvexByteStream::Put(unsigned char byte)
{
    container_.Put_char8(byte);
}

void OKalvexByteStream::WriteBlock(unsigned char const* data, unsigned int count)
{
    container_.Put(data, count);
}

unsigned long long OKalvexByteStream::CurPos() const
{
    return container_.GetPosition();
}

void OKalvexByteStream::CurPos(unsigned long long position)
{
    container_.SetWritePosition(position);
}

} // namespace Tavolin

namespace Project {

namespace {

class KalvexExportFile : public Tavolin::ExportFile {
public:
    explicit KalvexExportFile(const Kalvex::CFile& file)
        : file_(file),
          container_(std::make_unique<Kalvex::CFileContainer>(file, Kalvex::kFileAccess_ReadWrite,
                                                              Kalvex::kFilePort_Data, Kalvex::CFlags<unsigned int>())),
          stream_(*container_)
    {
        container_->SetLength(0);
    }
    ~KalvexExportFile() override
    {
        try {
            Close();
        } catch (...) {}
    }
    ::OByteStream& Stream() override { return stream_; }
    std::string DisplayName() const override
    {
        Kalvex::CString name;
        file_.GetDisplayName(name);
        return name.GetUTF8String();
    }
    void Close() override
    {
        if (!container_)
            return;
        std::unique_ptr<Kalvex::CFileContainer> container = std::move(container_);
        container->Flush();
    }

private:
    Kalvex::CFile file_;
    std::unique_ptr<Kalvex::CFileContainer> container_;
    Tavolin::OKalvexByteStream stream_;
};

} // namespace

std::unique_ptr<Tavolin::ExportFile> KalvexExportFolder::CreateFile(const std::string& name)
{
    Kalvex::CString text;
    text.AssignUTF8(reinterpret_cast<const unsigned char*>(name.data()), static_cast<unsigned int>(name.size()));
    return std::make_unique<KalvexExportFile>(Kalvex::CFile(folder_, text, true));
}

} // namespace Project
