#pragma once
// The plug-in's own clipboard for area edits: the image an area was cut from,
// a private copy of the plane it lay on together with the enabled planes of
// that plane's group (in a group of their own, outside every document), and
// the area on that plane. It also wraps the host's clipboard image. A clip is
// never changed once made, but for its planes following the document's into
// other data units; re-forming makes a new one.
#include "core/model/Rect.h"

#include <list>
#include <memory>

namespace Tavolin {

class SourceImage;
class Surface;
class SurfaceRelations;

// Empties a list of planes that holds parents before children, children first,
// so that no plane outlives the parent it links to.
void ReleaseChildrenFirst(std::list<std::shared_ptr<Surface>>& planes);

// Releases the planes with ReleaseChildrenFirst when it goes out of scope.
struct ChildrenFirstRelease {
    std::list<std::shared_ptr<Surface>>& planes;
    ~ChildrenFirstRelease() { ReleaseChildrenFirst(planes); }
};

class PseudoClipboard {
public:
    // plane is the document plane the area (plane units) lies on. hostRect is
    // read only for the host clip and may be null otherwise.
    PseudoClipboard(std::shared_ptr<SourceImage> image, Surface* plane, Rect<double> const& area, bool isQXSource,
                    Rect<int>* hostRect);
    // Shares the image; the planes are copied afresh from other's source plane.
    PseudoClipboard(PseudoClipboard const& other);
    PseudoClipboard& operator=(PseudoClipboard const&) = delete;
    ~PseudoClipboard();

    // A new clip of the same image and area whose planes, their centre of
    // projection and their tick distances are scaled by factor, as the document's
    // are between the dialog's points and image pixels.
    std::unique_ptr<PseudoClipboard> Scaled(double factor) const;
    // The same scaling on this clip's own planes, as a screen move does the
    // document's: a selection that lies on them, or reads through them, follows.
    void ScaleInPlace(double factor);

    // For the host clip: a new clip whose plane has the host image's rectangle
    // laid out like dest; null for any other clip.
    std::unique_ptr<PseudoClipboard> ReformToSurfaceIfQXSource(Surface& dest) const;

    bool IsQXSource() const { return isQXSource_; }
    // The copy of the plane the area lies on; it belongs to the clip.
    Surface* GetSourceSurface() const { return sourceSurface_; }
    // The copied plane's parent in the copied tree; null for a root.
    Surface* GetCalibrationSurface() const { return calibrationSurface_; }
    Rect<double> GetSourceSurfaceArea() const { return area_; }
    SourceImage* GetSourceImage() const { return sourceImage_.get(); }
    Rect<int> GetHostRect() const { return hostRect_; }
    // Root copy first, then its enabled descendants depth-first.
    std::list<std::shared_ptr<Surface>> const& GetSurfaces() const { return surfaces_; }

private:
    void DropSurfaces();
    void InitFromSurface(Surface* plane);
    void CopySurfaceSubtree(Surface const* original, std::shared_ptr<SurfaceRelations> const& group, Surface* copy,
                            Surface const* wanted, bool& found);

    Surface* sourceSurface_ = nullptr;
    Surface* calibrationSurface_ = nullptr;
    Rect<double> area_;
    std::shared_ptr<SourceImage> sourceImage_;
    bool isQXSource_;
    Rect<int> hostRect_;
    std::list<std::shared_ptr<Surface>> surfaces_;
};

} // namespace Tavolin
