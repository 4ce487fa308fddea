#include "plugin/host/KalvexByteStreams.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
// folder, and with ownOnly not an entry of another user's. The entry itself is looked
// at, never what a link there leads to: the file takes its name by a rename.
std::string PlaceIn(const Kalvex::CDirectory& folder, const std::string& resolved, bool ownOnly)
{
    Kalvex::RSThrow(Native::CheckEntryName(resolved));
    Native::FileRef existing;
    const int found = Native::MakeChildRef(folder.Ref(), resolved, existing);
    if (found == 0 && Kalvex::IsFolderNode(existing))
        Kalvex::RSThrow(Native::kErrDuplicateName);
    if (found != 0 && found != Native::kErrNotFound)
        Kalvex::RSThrow(found);
    const std::string path = folder.Ref().path + "/" + resolved;
    if (ownOnly) {
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) == 0) {
            if (entry.st_uid != ::geteuid())
                Kalvex::RSThrow(Native::kErrAccessDenied);
        } else if (errno != ENOENT) {
            Kalvex::RSThrow(Native::ResultFromErrno(errno));
        }
    }
    return path;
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

// Written through a container on a temporary file beside the target, which the folder
// keeps: the file is complete once closed, and takes the target's place when the
// folder commits. A file given up before it is closed takes its temporary with it.
class KalvexExportFile : public Tavolin::ExportFile {
public:
    KalvexExportFile(std::string name, KalvexExportFolder::Staged& staged)
        : name_(std::move(name)), staged_(staged),
          container_(std::make_unique<Kalvex::CFileContainer>(
              Kalvex::CFile(Kalvex::TextFromUTF8(staged_.file->TemporaryPath())), Kalvex::kFileAccess_ReadWrite,
              Kalvex::kFilePort_Data, Kalvex::CFlags<unsigned int>())),
          stream_(*container_)
    {}
    ~KalvexExportFile() override
    {
        try {
            container_.reset();
        } catch (...) {}
        if (!staged_.closed)
            staged_.file.reset();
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
            staged_.file->Finish();
            return 0;
        });
        staged_.closed = true;
    }

private:
    std::string name_;
    KalvexExportFolder::Staged& staged_;
    std::unique_ptr<Kalvex::CFileContainer> container_;
    Tavolin::OKalvexByteStream stream_;
};

} // namespace

KalvexExportFolder::KalvexExportFolder(const Kalvex::CDirectory& folder, Replaces replaces)
    : folder_(folder), replaces_(replaces)
{}

KalvexExportFolder::~KalvexExportFolder() = default;

std::unique_ptr<Tavolin::ExportFile> KalvexExportFolder::CreateFile(const std::string& name)
{
    std::string resolved = Kalvex::ResolvedUTF8(Kalvex::TextFromUTF8(name));
    const bool ownOnly = replaces_ == Replaces::kOwnEntriesOnly;
    const std::string path = PlaceIn(folder_, resolved, ownOnly);
    staged_.push_back({Replacing([&] {
        return std::make_unique<Native::ReplacementFile>(
            path, ownOnly ? Native::ReplacementFile::Mode::kNew : Native::ReplacementFile::Mode::kKeptFromReplaced);
    })});
    return std::make_unique<KalvexExportFile>(std::move(resolved), staged_.back());
}

void KalvexExportFolder::Commit()
{
    std::vector<Native::ReplacementFile*> closed;
    for (const Staged& staged : staged_)
        if (staged.file && staged.closed && !staged.committed)
            closed.push_back(staged.file.get());
    Replacing([&] {
        Native::ReplacementFile::CommitTogether(closed);
        return 0;
    });
    for (Staged& staged : staged_)
        staged.committed = staged.committed || (staged.file && staged.closed);
}

} // namespace Project
