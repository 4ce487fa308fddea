#pragma once
// The core's byte streams over a framework file container, and the export folder the
// core's writers are given: files made by name in a framework folder. Every stream
// operation is one call on the container, whose rules apply unchanged.
#include <memory>
#include <string>

#include "core/exchange/ExportFolder.h"
#include "core/model/IByteStream.h"
#include "core/model/OByteStream.h"
#include "framework/foundation/CDirectory.h"
#include "framework/foundation/CFileContainer.h"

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
// temporary file that replaces the file of its name when it is closed.
class KalvexExportFolder : public Tavolin::ExportFolder {
public:
    explicit KalvexExportFolder(const Kalvex::CDirectory& folder) : folder_(folder) {}
    std::unique_ptr<Tavolin::ExportFile> CreateFile(const std::string& name) override;

private:
    Kalvex::CDirectory folder_;
};

} // namespace Project
