#pragma once
// The core's byte streams over a framework file container, and the export folder the
// core's writers are given: files made by name in a framework folder. Every stream
// operation is one call on the container, whose rules apply unchanged.
#include <deque>
#include <memory>
#include <string>

#include "core/exchange/ExportFolder.h"
#include "core/model/IByteStream.h"
#include "core/model/OByteStream.h"
#include "framework/foundation/CDirectory.h"
#include "framework/foundation/CFileContainer.h"
#include "platform/system/ReplacementFile.h"

namespace Tavolin {

class IKalvexByteStream : public IByteStream {
public:
    // The container is not owned and must outlive the stream.
    explicit IKalvexByteStream(Kalvex::CFileContainer& container) : container_(container) {}
    ~IKalvexByteStream() override;

    unsigned char Get() override;
    void ReadBlock(unsigned char* data, unsigned int count) override;
    unsigned long long CurPos() const override;
    void CurPos(unsigned long long position) override;
    unsigned long long Length() const override;

private:
    Kalvex::CFileContainer& container_;
};

class OKalvexByteStream : public OByteStream {
public:
    explicit OKalvexByteStream(Kalvex::CFileContainer& container) : container_(container) {}
    ~OKalvexByteStream() override;

    void Put(unsigned char byte) override;
    void WriteBlock(unsigned char const* data, unsigned int count) override;
    unsigned long long CurPos() const override;
    void CurPos(unsigned long long position) override;

private:
    Kalvex::CFileContainer& container_;
};

} // namespace Tavolin

namespace Project {

// Files made in a framework folder, each written through a file container on a
// temporary file beside the file of its name; the files closed replace theirs together
// when the folder commits, and a folder destroyed before that removes its temporaries.
class KalvexExportFolder : public Tavolin::ExportFolder {
public:
    // Whose entries a file may replace: anyone's the user may replace (the user's own
    // folders and those shared with others), or only the user's own (a private folder
    // that others could once write to, where theirs are planted), each new file then
    // taking the mode of a new file rather than the one it replaces.
    enum class Replaces { kAnyEntry, kOwnEntriesOnly };
    explicit KalvexExportFolder(const Kalvex::CDirectory& folder, Replaces replaces = Replaces::kAnyEntry);
    ~KalvexExportFolder() override;
    // The file's temporary is made at once; what cannot be made is the framework's error:
    // a folder of that name is a duplicate name, another user's entry where only the
    // user's own may be replaced is access denied.
    std::unique_ptr<Tavolin::ExportFile> CreateFile(const std::string& name) override;
    void Commit() override;

    // One per file made; emptied when its file is given up unclosed.
    struct Staged {
        std::unique_ptr<Native::ReplacementFile> file;
        bool closed = false;
        bool committed = false;
    };

private:
    Kalvex::CDirectory folder_;
    Replaces replaces_;
    // A deque, so that each file's place stays where its file holds it.
    std::deque<Staged> staged_;
};

} // namespace Project
