#pragma once
// The value type of an area edit: a rectangle selected on a source plane and the
// options it is edited with. Copies share the private clipboard they refer to.
#include "core/model/Rect.h"

#include <memory>

namespace Tavolin {

class PseudoClipboard;
class SourceImage;
class Surface;

class SurfaceSelection {
public:
    // A plain selection of area (plane units) on plane, which becomes its origin
    // and source plane; it does not float (no destination plane).
    SurfaceSelection(SourceImage* source, SourceImage* display, Surface* plane, Rect<double> const& area,
                     std::shared_ptr<PseudoClipboard>& clipboard, bool multiPlane, bool clip);

    Surface* GetOriginSurface() const { return mOriginSurface; }
    Surface* GetSourceSurface() const { return mSourceSurface; }
    // Null while the selection does not float.
    Surface* GetDestSurface() const { return mDestSurface; }
    SourceImage* GetSourceImage() const { return mSourceImage; }
    SourceImage* GetDisplayImage() const { return mDisplayImage; }
    Rect<double> const& GetOriginSurfaceArea() const { return mOriginArea; }
    std::shared_ptr<PseudoClipboard> const& GetPseudoClipboard() const { return mClipboard; }

    bool GetUseMultiSurface() const { return mMultiSurface; }
    void SetUseMultiSurface(bool on) { mMultiSurface = on; }
    bool GetClipEditsToSurface() const { return mClipEditsToSurface; }
    void SetClipEditsToSurface(bool on) { mClipEditsToSurface = on; }

private:
    SourceImage* mSourceImage;
    SourceImage* mDisplayImage;
    Surface* mOriginSurface;
    Surface* mSourceSurface;
    Surface* mDestSurface = nullptr;
    Rect<double> mOriginArea;
    std::shared_ptr<PseudoClipboard> mClipboard;
    bool mMultiSurface;
    bool mClipEditsToSurface;
};

} // namespace Tavolin
