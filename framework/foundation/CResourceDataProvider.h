#pragma once
// The process's icon resource index: "IconResources.idx" and its data files, read from
// the plug-in's resources folder on first use and kept until exit. Requests come in
// resource terms (a type and an id or a name); a missing or malformed index leaves
// every request to the resource files.

#include <memory>
#include <string>

#include "framework/foundation/CBlock.h"
#include "framework/foundation/ResourceConversionThunk.h"
#include "framework/foundation/ResourceDataProvider.h"

namespace Kalvex {

class CResourceDataProvider : public ResourceDataProvider {
public:
    static constexpr const char* kIndexFileName = "IconResources.idx";

    static CResourceDataProvider& Instance();

    CResourceDataProvider();
    ~CResourceDataProvider() override;

    CString ConvertName(const char* name) const;
    bool ConvertID(unsigned int type, ResourceIconState& state, ResourceIconResolution& resolution) const;
    bool ConvertIDFromLowToHigh(unsigned int type, unsigned int& result) const;
    bool ConvertIDFromHighToLow(unsigned int type, unsigned int& result) const;

    bool GetIconByID(CBlock& data, unsigned int type, short id);
    bool GetIconByName(CBlock& data, unsigned int type, const char* name);
    bool GetIconSizeByID(unsigned int type, short id, int& width, int& height);
    bool GetIconSizeByName(unsigned int type, const char* name, int& width, int& height);
    bool GetIconHotSpotByID(unsigned int type, short id, int& x, int& y);
    bool GetIconHotSpotByName(unsigned int type, const char* name, int& x, int& y);

    bool LoadIconResourceIndex() override;
    const char* LoadIconDataAll(ResourceIconResolution resolution) override;
    // A file of the resources folder, whole, in a new array the caller owns; null when it
    // cannot be read or is empty (size is set only on success).
    char* LoadIconDataAllFromFileOrResource(const std::string& fileName, unsigned long& size);

    bool Failed() const { return failed_; }
    // Forgets the index, the data and a failure, so that the next request loads again.
    void Reset();

protected:
    unsigned long IconDataLength(ResourceIconResolution resolution) const override;

private:
    bool GetIcon(CBlock& data, unsigned int type, const char* name);

    std::unique_ptr<ResourceConversionThunk> thunk_;
    bool failed_ = false;
    CObjectBlock iconData_[kIconResolutionCount];
};

} // namespace Kalvex
