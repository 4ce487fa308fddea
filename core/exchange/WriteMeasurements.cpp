#include "core/exchange/WriteMeasurements.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

#include "core/images/IUCopy.h"
#include "core/images/ImageLine.h"
#include "core/images/SourceImage.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/DocumentData.h"
#include "core/model/Rounding.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementGeometry.h"
#include "core/tools/MeasurementManager.h"

namespace Tavolin {

namespace {

MeasurementLabelRenderer* gRenderer = nullptr;

ImagePixel const kOutline{255, 128, 79, 255};
ImagePixel const kWhite{255, 255, 255, 255};

std::wstring Fixed(double value, int decimals)
{
    std::wostringstream text;
    text.imbue(std::locale::classic());
    text.setf(std::ios::fixed, std::ios::floatfield);
    text.precision(decimals);
    text << value;
    return text.str();
}

Point<int> Rounded(Point<double> const& p)
{
    return Point<int>(RoundToInt(p.x), RoundToInt(p.y));
}

// The end handle, rows from y - 3 to y + 2: O outline, W white, '.' untouched.
constexpr char const* kHandle[6] = {".OOOO.", "OOWWOO", "OWWWWO", "OWWWWO", "OOWWOO", ".OOOO."};

template <class T>
void PaintHandle(TiledImage<T>& image, Point<int> centre, T const& outline, T const& white)
{
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 6; ++col) {
            char const c = kHandle[row][col];
            if (c != '.')
                image.Set(c == 'O' ? outline : white, centre.x - 3 + col, centre.y - 3 + row);
        }
}

ImagePixel16 Widened(ImagePixel const& p)
{
    return ImagePixel16{Widen8To16(p.b), Widen8To16(p.g), Widen8To16(p.r), Widen8To16(p.a)};
}

} // namespace

MeasurementLabelRenderer* MeasurementLabelRenderer::Get()
{
    return gRenderer;
}

MeasurementLabelRenderer* MeasurementLabelRenderer::Install(MeasurementLabelRenderer* renderer)
{
    MeasurementLabelRenderer* const previous = gRenderer;
    gRenderer = renderer;
    return previous;
}

std::wstring DistanceLabelText(double distance)
{
    return Fixed(distance, 2);
}

std::wstring AngleLabelText(double degrees)
{
    return Fixed(degrees, 1) + L"\u00B0";
}

void RenderMeasurementLabel(Point<int> centre, std::wstring const& text, ImageReference<TiledImage>& image)
{
    MeasurementLabelRenderer* const renderer = MeasurementLabelRenderer::Get();
    if (renderer == nullptr)
        return;
    std::unique_ptr<Image<ImagePixel>> const label = renderer->RenderLabel(text);
    if (!label)
        return;
    Point<int> const size = label->Size();
    Rect<int> const from(0, 0, size.x, size.y);
    Rect<int> const to(centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y);
    if (auto* tiled8 = image.Get8())
        IUCopy(*label, *tiled8, from, to, 0);
    else if (auto* tiled16 = image.Get16())
        IUCopy(*label, *tiled16, from, to, 0);
}

void WriteMeasurements(Document& document)
{
    DocumentData& hub = *document.GetDocumentData();
    if (hub.GetSourceImage() == nullptr || hub.GetSourceImage()->GetImage() == nullptr)
        return;
    ImageReference<TiledImage>& image = *hub.GetSourceImage()->GetImage();

    for (Measurement* m : hub.GetMeasurementManager()->GetHitTestOrderedList()) {
        Surface* const plane = m->GetSurface();
        if (plane == nullptr)
            continue;
        SurfaceProjectionData const* const data = plane->GetRelations()->GetProjectionData().GetProjectionData(plane);
        if (data == nullptr || !data->valid)
            continue;
        MeasurementGeometry const geometry(*m, CreateTransMatrix::Identity(), CreateTransMatrix::Identity());
        Point<double> e1;
        Point<double> e2;
        m->GetLocation(e1, e2);
        Point<double> corner;
        Point<double> b;
        Point<double> c;
        double angle = 0;
        geometry.GetAngleIndicatorPoints(1.0, corner, b, c, angle);

        ImageLine(Rounded(b), Rounded(c), image, kOutline, 3);
        ImageLine(Rounded(e1), Rounded(e2), image, kOutline, 3);
        ImageLine(Rounded(b), Rounded(c), image, kWhite, 1);
        ImageLine(Rounded(e1), Rounded(e2), image, kWhite, 1);

        double const L = std::hypot(e2.x - e1.x, e2.y - e1.y);
        double const D = std::max(12.0, std::min(L - 15, std::max(L / 2, 60.0)));
        auto along = [&](double d) {
            return Rounded(Point<double>(e1.x + (e2.x - e1.x) * d / L, e1.y + (e2.y - e1.y) * d / L));
        };
        if (L >= 15) {
            DistanceMap const distances = data->FindDistance(e1, e2, kMeasureTicks, false);
            if (!distances.empty()) {
                double const a = distances.begin()->second;
                double const z = distances.rbegin()->second;
                RenderMeasurementLabel(along(D), DistanceLabelText(std::sqrt(a * a + z * z)), image);
            }
        }
        if (L >= 50)
            RenderMeasurementLabel(along(std::min(D - 22, 30.0)), AngleLabelText(angle), image);

        MeasurementGeometry::NodeList nodes;
        geometry.GetSelectionNodes(nodes);
        for (auto const& [node, rect] : nodes) {
            Point<int> const centre = Rounded(Point<double>(rect.x + rect.width / 2, rect.y + rect.height / 2));
            if (auto* tiled8 = image.Get8())
                PaintHandle(*tiled8, centre, kOutline, kWhite);
            else if (auto* tiled16 = image.Get16())
                PaintHandle(*tiled16, centre, Widened(kOutline), Widened(kWhite));
        }
    }
    if (auto* tiled8 = image.Get8())
        tiled8->RemoveReference();
    else if (auto* tiled16 = image.Get16())
        tiled16->RemoveReference();
}

} // namespace Tavolin
