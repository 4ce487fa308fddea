#include "plugin/host/KalvexByteStreams.h"

#include <system_error>

#include "framework/foundation/CFile.h"
#include "framework/foundation/CString.h"
#include "framework/foundation/CSystemError.h"
#include "framework/foundation/FileLayer.h"
#include "platform/system/ReplacementFile.h"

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

// The place of a file of that (resolved) name in the folder: one path component, not a
// folder.
std::string PlaceIn(const Kalvex::CDirectory& folder, const std::string& resolved)
{
    Kalvex::RSThrow(Native::CheckEntryName(resolved));
    Native::FileRef existing;
    const int found = Native::MakeChildRef(folder.Ref(), resolved, existing);
    if (found == 0 && Kalvex::IsFolderNode(existing))
        Kalvex::RSThrow(Native::kErrNotAFile);
    if (found != 0 && found != Native::kErrNotFound)
        Kalvex::RSThrow(found);
    return folder.Ref().path + "/" + resolved;
}

// The platform's failure to make, finish or rename the temporary as the framework's.
template <class Step>
auto Replacing(Step step)
{
    try {
        return step();
    } catch (const std::system_error& e) {
        throw Kalvex::CSystemError(Native::ResultFromErrno(e.code().value()));
    }
}

// Written through a container on a temporary file beside the target, which takes the
// target's place only when the file is closed: an export that fails on the way leaves
// the earlier file of that name whole.
class KalvexExportFile : public Tavolin::ExportFile {
public:
    KalvexExportFile(const Kalvex::CDirectory& folder, const std::string& name)
        : name_(Kalvex::ResolvedUTF8(Kalvex::TextFromUTF8(name))),
          replacement_(Replacing([&] { return std::make_unique<Native::ReplacementFile>(PlaceIn(folder, name_)); })),
          container_(std::make_unique<Kalvex::CFileContainer>(
              Kalvex::CFile(Kalvex::TextFromUTF8(replacement_->TemporaryPath())), Kalvex::kFileAccess_ReadWrite,
              Kalvex::kFilePort_Data, Kalvex::CFlags<unsigned int>())),
          stream_(*container_)
    {}
    ~KalvexExportFile() override
    {
        try {
            container_.reset();
        } catch (...) {}
    }
    ::OByteStream& Stream() override { return stream_; }
    std::string DisplayName() const override { return name_; }
    void Close() override
    {
        if (!container_)
            return;
        std::unique_ptr<Kalvex::CFileContainer> container = std::move(container_);
        container->Flush();
        container.reset();
        Replacing([&] {
            replacement_->Commit();
            return 0;
        });
    }

private:
    std::string name_;
    std::unique_ptr<Native::ReplacementFile> replacement_;
    std::unique_ptr<Kalvex::CFileContainer> container_;
    Tavolin::OKalvexByteStream stream_;
};

} // namespace

std::unique_ptr<Tavolin::ExportFile> KalvexExportFolder::CreateFile(const std::string& name)
{
    return std::make_unique<KalvexExportFile>(folder_, name);
}

} // namespace Project
