/*
 * Attaches a container to a file port, owned or borrowed; both constructors end in Start, which
 * takes the fork's present length and rewinds the port.
 */
#include "framework/foundation/CFileContainer.h"

namespace Kalvex {

CFileContainer::CFileContainer(const CFile& file, EFileAccess access, EFilePort fork, CFlags<unsigned int> flags)
    : owned_(std::make_unique<CFilePort>(file, access, fork, flags))
{
    port_ = owned_.get();
    Start();
}

CFileContainer::CFileContainer(CFilePort& port) : port_(&port)
{
    Start();
}

CFileContainer::~CFileContainer() = default;

void CFileContainer::Start()
{
    length_ = port_->GetLength();
    position_ = 0;
    port_->SetReadPosition(0);
}

} // namespace Kalvex
