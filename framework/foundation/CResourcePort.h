#pragma once
// The framework's way to resources: a port names the resource file to search first
// (or -1, whatever file is current) and whether the files opened before it are
// searched too. Resources are copied into blocks, so no caller holds the resource
// manager's data; the current resource file is the same after every call.

#include "framework/foundation/CBlock.h"

namespace Kalvex {

class CResourcePort {
public:
    explicit CResourcePort(bool chain) : chain_(chain) {}
    CResourcePort(short port, bool chain) : port_(port), chain_(chain) {}

    short GetPort() const { return port_; }
    bool GetChain() const { return chain_; }

    // Makes the port current and returns the file that was; -1 changes nothing.
    static short PreparePort(short port);
    static void RestorePort(short saved);

    unsigned int TypeCount() const;
    unsigned int ResourceCount(unsigned int type) const;
    unsigned int GetType(unsigned int index) const; // zero-based; 0 when there is none

    // Copy the resource into data and answer true; a missing resource empties data.
    // By id and by name the icon resource index is asked first.
    bool GetByID(CBlock& data, unsigned int type, short id, bool release) const;
    bool GetByName(CBlock& data, unsigned int type, const char* name, bool release) const;
    bool GetByIndex(CBlock& data, unsigned int type, unsigned int index, bool release) const;

private:
    short port_ = -1;
    bool chain_;
};

short GetDefaultResourcePort();
short GetCurrentResourcePort();
short GetSystemResourcePort();
short GetProcessResourcePort();
short GetModuleResourcePort();
inline unsigned int MakeOSResType(unsigned int type)
{
    return type;
}
inline void DeleteOSResType(unsigned int) {}

} // namespace Kalvex
