#pragma once
// A container over the fork of a file, through a file port it owns or borrows.
// Opening never cuts the file: the length starts as the fork's, writes overwrite in
// place, and bytes beyond the last written stay unless SetLength cuts them.

#include <memory>

#include "framework/foundation/CContainer.h"
#include "framework/foundation/CFilePort.h"

namespace Kalvex {

class CFile;

class CFileContainer : public CContainer {
public:
    CFileContainer(const CFile& file, EFileAccess access, EFilePort fork, CFlags<unsigned int> flags);
    explicit CFileContainer(CFilePort& port);
    ~CFileContainer() override;

    void Flush() override { port_->Flush(); }
    CFilePort& GetPort() const { return *port_; }

protected:
    void AdjustLength(std::uint64_t length) override { port_->SetLength(length); }
    void AdjustPosition(std::uint64_t position) override { port_->SetReadPosition(position); }
    void Read(void* buffer, std::uint64_t size) override { port_->ReadAt(buffer, size, position_); }
    void Write(const void* buffer, std::uint64_t size) override { port_->WriteAt(buffer, size, position_); }

private:
    void Start();

    CFilePort* port_;
    std::unique_ptr<CFilePort> owned_;
};

} // namespace Kalvex
