#pragma once
// The value type of an area edit: a rectangle selected on an origin plane, the
// source plane and position it is read from now, and, while it floats, where
// it is placed on a destination plane (location, scale, rotation, flips and
// the size factor between plane groups), with the options it is laid down
// with. Copies share nothing but the private clip they refer to. Planes and
// images are only pointed at; their owners must outlive the selection.
//
// With the multi-plane flag a selection continues across the shared edges of
// connected planes; it is then cut into one piece per plane it touches.
#include "core/model/Box.h"
#include "core/model/Line.h"
#include "core/model/Point.h"
#include "core/model/Rect.h"
#include "core/model/TransformMatrix.h"

#include <list>
#include <memory>
#include <utility>

namespace Tavolin {

class PseudoClipboard;
class SourceImage;
class Surface;

class SurfaceSelection {
public:
    // 0: proxy coordinates of the display image; 1 (or anything else): data
    // coordinates.
    enum ECoordinateType : int {
        kProxyCoordinates = 0,
        kDataCoordinates = 1,
    };

    // The handles of a selection quad going around it: corners even, edge
    // midpoints odd, 8 none.
    enum EditNode : int {
        kCorner0 = 0,
        kEdge01 = 1,
        kCorner1 = 2,
        kEdge13 = 3,
        kCorner3 = 4,
        kEdge32 = 5,
        kCorner2 = 6,
        kEdge20 = 7,
        kNoNode = 8,
    };
    using NodeList = std::list<std::pair<EditNode, Rect<double>>>;

    // Where an area is placed on a plane; a null plane means it does not float.
    struct PlacedSelectionArea {
        PlacedSelectionArea() = default;
        PlacedSelectionArea(Surface* plane, Point<double> const& location, Point<double> const& scale, double rotation,
                            bool hFlip, bool vFlip, Point<double> const& interSurfaceScale)
            : surface(plane), location(location), scale(scale), rotation(rotation), hFlip(hFlip), vFlip(vFlip),
              interSurfaceScale(interSurfaceScale)
        {}

        Surface* surface = nullptr;
        Point<double> location{0, 0};
        Point<double> scale{1, 1};
        double rotation = 0;
        bool hFlip = false;
        bool vFlip = false;
        Point<double> interSurfaceScale{1, 1};
    };

    // One piece of a selection on one plane. The reference point is always in
    // data coordinates; the quads and the outline in the coordinates asked for.
    struct MultiSurfaceInfo {
        MultiSurfaceInfo(Surface* plane, Point<double> const& reference, Box<double> const& planeQuad,
                         Box<double> const& areaQuad, std::list<Point<double>> outline)
            : surface(plane), reference(reference), surfaceBox(planeQuad), areaBox(areaQuad),
              outline(std::move(outline))
        {}

        Surface* surface;
        Point<double> reference;
        Box<double> surfaceBox;
        Box<double> areaBox;
        std::list<Point<double>> outline;
    };
    using MultiSurfaceInfoList = std::list<MultiSurfaceInfo>;

    // A plain selection of area (plane units; a negative size is normalised)
    // on plane, which becomes its origin and source plane. Validity is not
    // tested here.
    SurfaceSelection(SourceImage* source, SourceImage* display, Surface* plane, Rect<double> const& area,
                     std::shared_ptr<PseudoClipboard>& clipboard, bool multiPlane, bool clip);
    SurfaceSelection(SurfaceSelection const&) = default;
    SurfaceSelection& operator=(SurfaceSelection const&) = default;
    virtual ~SurfaceSelection();

    // Whether the selection can be edited and drawn at its placement: its quad
    // is convex and its opposite edges meet beyond their nearer ends.
    bool IsValid() const;

    void ResetSourceToOrigin();
    // Stored as given (not normalised); the source position becomes its centre.
    void SetOriginSurfaceArea(Rect<double> const& area);

    Point<double> GetSourceSurfaceAreaSize() const;
    Rect<double> GetSourceSurfaceArea() const;
    TransformMatrix GetSourceSurfaceToDataXForm() const;
    Box<double> GetSourceDataArea(int coordinateType) const;
    // Nothing happens while any of the new, origin or source plane is null.
    void SetSourceSurface(Surface* plane);
    // Null stops the selection floating.
    void SetDestSurface(Surface* plane);
    Point<double> GetDestSurfaceAreaSize() const;
    // Destination plane coordinates of the unrotated, unflipped area to data
    // coordinates; rotation and flips turn about the destination location.
    TransformMatrix GetDestSurfaceToDataXForm() const;
    Box<double> GetDestDataArea(int coordinateType) const;
    // The mirroring that carrying the area from the source plane onto the
    // destination plane implies.
    void GetReflectionsForDestination(bool& horizontal, bool& vertical) const;
    // The selection's clip wraps the host clipboard image.
    bool SourceIsQXClip() const;
    // The area is read from a private clip (a paste or a frozen copy) rather
    // than from the working image.
    bool SourceIsPSClip() const { return clipboard_ != nullptr; }

    // Cutting the selection into pieces, one per plane it touches; the list is
    // never empty. With useSource, or while the selection does not float, the
    // pieces describe the source placement.
    MultiSurfaceInfoList GetMultiSurfaceInfoList(ECoordinateType type, bool useSource) const;
    void CalcSelectionOnChildSurfaces(ECoordinateType type, SurfaceSelection* working, MultiSurfaceInfoList& list,
                                      Surface* from, Point<double> point) const;
    void CalcSelectionOnParentSurface(ECoordinateType type, SurfaceSelection* working, MultiSurfaceInfoList& list,
                                      Surface* from, Point<double> point) const;
    bool CalcSelectionOnSurface(ECoordinateType type, SurfaceSelection* working, MultiSurfaceInfoList& list,
                                Surface* from, Surface* to, Point<double> point, Point<double>& carried) const;
    // The outline of an area placed as quad (data coordinates) on plane. When
    // the area is clipped, quad is overwritten with its plane-coordinate form.
    std::list<Point<double>> GetSurfaceClippedSelection(Surface const* plane, Box<double>& quad,
                                                        ECoordinateType type) const;
    // Pushes every edge of quad that plane shares with no connected plane
    // outward by 999 units.
    void AdjustSurfaceBoxForMultiSurface(Surface const* plane, Box<double>& quad) const;
    // The outline segments that lie on an edge of quad.
    std::list<Line<double>> GetSurfaceClippedLines(Box<double> const& quad,
                                                   std::list<Point<double>> const& outline) const;
    bool TestForSurfaceLineSegment(Box<double> const& quad, Line<double> const& segment) const;
    // Bounds of every piece's outline, grown by one unit on every side.
    Rect<double> GetEnclosingArea(ECoordinateType type, bool useSource) const;
    std::list<Line<double>> GetEdgeLineList(ECoordinateType type) const;
    bool HitTest(ECoordinateType type, Point<double> const& point) const;
    NodeList GetSelectionNodes(ECoordinateType type) const;
    void GetNodesOnSurface(NodeList& nodes, Surface const* plane, Box<double> const& planeQuad,
                           Box<double> const& areaQuad) const;
    // The source piece's plane that holds its reference point, and that point
    // (data coordinates); null, with location untouched, without pieces.
    Surface* GetSourceSurfaceAndLocation(Point<double>& location) const;
    // Re-base onto another plane of the group, keeping the place in the image.
    void SwitchSurfaceReorientPosition(Surface* plane);
    void SwitchSourceSurfaceReorientPosition(Surface* plane);
    void SwitchDestSurfaceReorientPosition(Surface* plane);

    SourceImage* GetSourceImage() const { return sourceImage_; }
    SourceImage* GetDisplayImage() const { return displayImage_; }
    Surface* GetOriginSurface() const { return originSurface_; }
    Rect<double> const& GetOriginSurfaceArea() const { return originArea_; }
    Surface* GetSourceSurface() const { return sourceSurface_; }
    Point<double> GetSourceSurfaceAreaPos() const { return sourcePos_; }
    void SetSourceSurfaceAreaPos(Point<double> const& position) { sourcePos_ = position; }
    Point<double> GetSourceScale() const { return sourceScale_; }
    std::shared_ptr<PseudoClipboard> const& GetPseudoClipboard() const { return clipboard_; }

    // Null while the selection does not float.
    Surface* GetDestSurface() const { return dest_.surface; }
    Point<double> GetDestSurfaceAreaPos() const { return dest_.location; }
    Point<double> GetDestLocation() const { return dest_.location; }
    void SetDestLocation(Point<double> const& location) { dest_.location = location; }
    double GetDestRotation() const { return dest_.rotation; }
    void SetDestRotation(double degrees) { dest_.rotation = degrees; }
    Point<double> GetDestScale() const { return dest_.scale; }
    void SetDestScale(Point<double>& scale) { dest_.scale = scale; }
    bool GetDestHFlip() const { return dest_.hFlip; }
    void SetDestHFlip(bool on) { dest_.hFlip = on; }
    bool GetDestVFlip() const { return dest_.vFlip; }
    void SetDestVFlip(bool on) { dest_.vFlip = on; }
    Point<double> GetInterSurfaceScaleFactor() const { return dest_.interSurfaceScale; }
    void SetInterSurfaceScaleFactor(Point<double> const& factor) { dest_.interSurfaceScale = factor; }

    // 0 off, 1 luminance, 2 on.
    int GetAdjustLighting() const { return adjustLighting_; }
    void SetAdjustLighting(int mode) { adjustLighting_ = mode; }
    int GetFeatherWidth() const { return featherWidth_; }
    void SetFeatherWidth(int width) { featherWidth_ = width; }
    int GetOpacity() const { return opacity_; }
    void SetOpacity(int percent) { opacity_ = percent; }
    bool GetUseMultiSurface() const { return multiSurface_; }
    void SetUseMultiSurface(bool on) { multiSurface_ = on; }
    bool GetClipEditsToSurface() const { return clipEditsToSurface_; }
    void SetClipEditsToSurface(bool on) { clipEditsToSurface_ = on; }

private:
    // The source and destination rectangles on their planes (plane units).
    Rect<double> SourceRect() const;
    Rect<double> DestRect() const;
    // The area is laid down unclipped: a pasted clip still on its own plane.
    bool OnOwnClipSurface() const;
    Box<double> ScaledForSource(Box<double> quad, ECoordinateType type) const;

    SourceImage* sourceImage_;
    SourceImage* displayImage_;
    Surface* originSurface_;
    Rect<double> originArea_;
    Surface* sourceSurface_;
    Point<double> sourcePos_;
    Point<double> sourceScale_{1, 1};
    PlacedSelectionArea dest_;
    int adjustLighting_ = 0;
    int featherWidth_ = 1;
    int opacity_ = 100;
    bool multiSurface_;
    bool clipEditsToSurface_;
    std::shared_ptr<PseudoClipboard> clipboard_;
};

} // namespace Tavolin
