// Loading and saving the edited image: the order, the coordinate scaling, the choice
// between the host clipboard and the private one, and the private data handle.
#include <algorithm>
#include <cmath>
#include <exception>
#include <istream>
#include <list>
#include <new>
#include <optional>
#include <sstream>

#include "core/editing/CloneBrushModeManager.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/PaintBrushModeManager.h"
#include "core/editing/PseudoClipboard.h"
#include "core/exchange/HostPixels.h"
#include "core/exchange/Return3DLayer.h"
#include "core/exchange/WriteGrids.h"
#include "core/exchange/WriteMeasurements.h"
#include "core/images/SelectionMatte.h"
#include "core/images/SourceImage.h"
#include "core/model/ClipStream.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/DocumentStream.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceChangeList.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/model/Transaction.h"
#include "core/model/basic_membuf.h"
#include "core/tools/EditSurfaceUtils.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementManager.h"
#include "core/tools/SurfacesModeManager.h"
#include "framework/foundation/CAlertUI.h"
#include "framework/foundation/CDirectory.h"
#include "framework/foundation/CError.h"
#include "framework/foundation/CSystemError.h"
#include "framework/foundation/FileLayer.h"
#include "framework/ui/CSystemAlert.h"
#include "plugin/host/CMarrowickError.h"
#include "plugin/host/KalvexByteStreams.h"
#include "plugin/host/Layer3DFolder.h"
#include "plugin/shell/PFilter.h"

namespace Project {

namespace {

constexpr const char* kNoHandle = "No handle available in PFilter::DoStart";
constexpr const char* kCannotLock = "Can't lock our handle in PFilter::DoStart";

// The plane model in image pixels for as long as it lives, back in data coordinates
// on every way out.
class ScaledModel {
public:
    ScaledModel(PFilter& filter, double f) : filter_(filter), f_(f)
    {
        if (f_ > 1.0)
            filter_.ScaleDataModel(f_);
    }
    ~ScaledModel()
    {
        if (f_ > 1.0) {
            try {
                filter_.ScaleDataModel(1.0 / f_);
            } catch (...) {}
        }
    }
    bool Scaled() const { return f_ > 1.0; }

private:
    PFilter& filter_;
    double f_;
};

// The working image as it was before OK painted into it, put back when the OK fails so
// that the dialog goes on with the picture the user edited. Without the memory for the
// copy there is nothing to put back.
class WorkingImageBackup {
public:
    explicit WorkingImageBackup(Tavolin::SourceImage* source) : image_(source ? source->GetImage() : nullptr)
    {
        if (!image_)
            return;
        try {
            if (auto* tiled = image_->Get8())
                copy8_ = std::make_unique<Tavolin::TiledImage<Tavolin::ImagePixel>>(*tiled, true);
            else if (auto* tiled16 = image_->Get16())
                copy16_ = std::make_unique<Tavolin::TiledImage<Tavolin::ImagePixel16>>(*tiled16, true);
        } catch (const std::bad_alloc&) {
            copy8_.reset();
            copy16_.reset();
        }
    }
    void Restore() noexcept
    {
        if (copy8_)
            copy8_->Draw(*image_->Get8());
        else if (copy16_)
            copy16_->Draw(*image_->Get16());
    }

private:
    Tavolin::ImageReference<Tavolin::TiledImage>* image_;
    std::unique_ptr<Tavolin::TiledImage<Tavolin::ImagePixel>> copy8_;
    std::unique_ptr<Tavolin::TiledImage<Tavolin::ImagePixel16>> copy16_;
};

// The 3D layer's failure as the framework reports it: its own title, and its
// description unless a file was the reason, which is then what the user is told. The
// files are written as the exports' are, each under a new temporary renamed into place,
// in the run's own temporary items, which no other run shares and which go when the
// framework shuts down, once the host has copied them; the folder is the user's alone,
// so that an entry of another user's there was planted.
void MakeLayer3D(Tavolin::Document& document)
{
    const std::string folder =
        PrepareLayer3DFolder(Kalvex::CDirectory(Kalvex::kDirectory_TemporaryItems).Path().GetUTF8String());
    KalvexExportFolder files(Kalvex::CDirectory(Kalvex::TextFromUTF8(folder)),
                             KalvexExportFolder::Replaces::kOwnEntriesOnly);
    try {
        Tavolin::Return3DLayer(document, files, folder);
    } catch (const Tavolin::layer3d_error& e) {
        Kalvex::CString why(e.Description().c_str());
        try {
            std::rethrow_if_nested(e);
        } catch (const Kalvex::CSystemError& file) {
            file.GetError(why);
        } catch (...) {}
        throw Kalvex::CError(Kalvex::CString(e.Title().c_str()), why, false, true);
    }
}

void ShowAlert(const char* message)
{
    if (Kalvex::CAlertUI* ui = Kalvex::CAlertUI::Get())
        ui->RunAlert(0, 3, 0, Kalvex::CString(message), Kalvex::CString(),
                     Kalvex::CString("$$$/Orthelion/FileConversionWarning/title=Conversion Warning"));
}

// Makes the pseudo-clipboard of the host clipboard image; nothing when its plane
// cannot be made.
void MakeHostPseudoClipboard(Tavolin::Document& document,
                             std::unique_ptr<Tavolin::ImageReference<Tavolin::TiledImage>> image, double f)
{
    using namespace Tavolin;
    DocumentData& data = *document.GetDocumentData();
    const Rect<int> bounds = image->Bounds();
    const double x = bounds.x, y = bounds.y, w = bounds.width, h = bounds.height;
    auto source = std::make_shared<SourceImage>(std::move(image), L"clip");
    source->SetHostClipboard(true);
    int minimum = 0, maximum = 0;
    const double tick = data.GetSurfacesModeManager()->GetActiveTickDistance(minimum, maximum);
    const Point<double> centre = data.GetCenterOfProjection();
    auto group = std::make_shared<SurfaceRelations>(nullptr, nullptr, tick, tick, true, &centre);
    const SurfaceBox quad = EditSurfaceUtils::WoundPointsToSurfaceBox({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h});
    if (!quad.IsValid())
        return;
    auto plane = std::make_unique<Surface>(quad, group, nullptr, true);
    SurfaceBox scaled = plane->GetSurfaceBox();
    scaled.Scale({1.0 / f, 1.0 / f});
    group->AttemptSurfaceChange(plane.get(), scaled, 1.0 / f);
    const SurfaceProjectionData* projection = group->GetProjectionData().GetProjectionData(plane.get());
    if (!projection || !projection->valid || projection->edgeLengths.empty())
        return;
    const double t = projection->GetTicks(kGridTicks);
    if (!(t > 0))
        return;
    const double a = projection->edgeLengths.begin()->second;
    const double b = projection->edgeLengths.rbegin()->second;
    Rect<int> hostRect = bounds;
    data.pseudoClipboard =
        std::make_shared<PseudoClipboard>(source, plane.get(), Rect<double>(0, 0, a / t, b / t), true, &hostRect);
}

// The private clipboard's record keeps its planes in image pixels, as the planes text
// does, so that a clip pasted at another backing scale than it was copied at lands
// where it was copied from. In the dialog they are in its points.
void ReadPrivateClipboard(Tavolin::Document& document, std::istream& in, double f)
{
    Tavolin::DocumentData& data = *document.GetDocumentData();
    if (Tavolin::ClipFromStream(document, in) && f > 1.0 && data.pseudoClipboard)
        data.pseudoClipboard = data.pseudoClipboard->Scaled(1.0 / f);
}

void WritePrivateClipboard(Tavolin::Document& document, std::ostream& out, double f)
{
    Tavolin::DocumentData& data = *document.GetDocumentData();
    const std::shared_ptr<Tavolin::PseudoClipboard> kept = data.pseudoClipboard;
    if (f <= 1.0 || !kept || kept->IsQXSource() || !kept->GetSourceSurface()) {
        Tavolin::ClipToStream(document, out);
        return;
    }
    struct Restore {
        Tavolin::DocumentData& data;
        const std::shared_ptr<Tavolin::PseudoClipboard>& kept;
        ~Restore() { data.pseudoClipboard = kept; }
    } const restore{data, kept};
    data.pseudoClipboard = kept->Scaled(f);
    Tavolin::ClipToStream(document, out);
}

} // namespace

void PFilter::LoadImage()
{
    Tavolin::Document& document = *document_;
    Tavolin::DocumentData& data = *document.GetDocumentData();
    Tavolin::DoLoadImage(document);
    unsigned int hostStamp = 0;
    std::unique_ptr<Tavolin::ImageReference<Tavolin::TiledImage>> clip = Tavolin::LoadClipboard(hostStamp);
    const double f = DialogScaleFactor();
    data.SetSelectionMatte(std::make_unique<Tavolin::SelectionMatte>(Tavolin::LoadSelection()));

    void** slot = GetDataSlot();
    char** handle = slot ? static_cast<char**>(*slot) : nullptr;
    if (!handle)
        throw kNoHandle;
    const unsigned int size = GetHandleSize(handle);
    const char* bytes = LockHandle(handle, true);
    if (!bytes)
        throw kCannotLock;
    try {
        Tavolin::basic_membuf<char const> buf(bytes, size);
        std::istream in(&buf);
        unsigned int storedStamp = 0;
        bool flag = false;
        if (!(in >> storedStamp))
            storedStamp = 0;
        if (!in || !(in >> flag))
            flag = false;
        // The private clipboard restored keeps the stamp it was stored with, which OK
        // writes back: with stamp 0 the run after next would take the host clipboard,
        // unchanged, for a new one, and the private clipboard would be lost.
        if (clip && flag && storedStamp == hostStamp) {
            ReadPrivateClipboard(document, in, f);
            data.clipboardStamp = storedStamp;
            clip.reset();
        } else if (clip) {
            data.clipboardStamp = hostStamp;
            MakeHostPseudoClipboard(document, std::move(clip), f);
        } else if (flag) {
            ReadPrivateClipboard(document, in, f);
            data.clipboardStamp = storedStamp;
        }
    } catch (...) {
        UnlockHandle(handle);
        throw;
    }
    UnlockHandle(handle);

    std::unique_ptr<std::istream> planes;
    Tavolin::CreateIStreamForDocument(planes, document);
    const int result = Tavolin::DocumentFromStream(document, *planes);
    ReportPlanesResult(result);
    if (f > 1.0)
        ScaleDataModel(1.0 / f);
}

void PFilter::ReportPlanesResult(int result)
{
    keepStoredPlanes_ = false;
    // An alert about the planes comes up over the dialog, shown with its image
    // already read, as it would be had the dialog shown when it opened.
    if (runningDialog_ && result != Tavolin::kDocumentStreamRead)
        runningDialog_->Reveal();
    if (result == Tavolin::kDocumentStreamConverted) {
        ShowAlert("$$$/Orthelion/FileConversionWarning/text=The saved planes have been updated to the current "
                  "version. Converted planes cannot be opened with previous versions once they are saved.");
    } else if (result == Tavolin::kDocumentStreamBeta) {
        ShowAlert("$$$/Orthelion/FileConversionUnsupported/text=The planes in this document were made with an "
                  "unsupported beta version. They could not be converted.");
    } else if (result == Tavolin::kDocumentStreamUnsupported || result == Tavolin::kDocumentStreamDamaged) {
        // The stored record stays unless the user agrees to replace it; a replay
        // never replaces it.
        keepStoredPlanes_ = true;
        const bool newer = result == Tavolin::kDocumentStreamUnsupported;
        if (runningDialog_) {
            const Kalvex::CObjID answer = Kalvex::CSystemAlert().Run(
                Kalvex::kAlertStyle_YesNo, Kalvex::kAlertIcon_Caution, Kalvex::kAlertMode_Modal,
                Kalvex::CString(newer ? "$$$/Orthelion/PlanesNewerVersion/text=The planes stored in this document "
                                        "were made by a newer version and could not be read."
                                      : "$$$/Orthelion/PlanesDamaged/text=The planes stored in this document are "
                                        "damaged and could not be read."),
                Kalvex::CString("$$$/Orthelion/PlanesReplace/text=Replace them with the planes made now when "
                                "you press OK?"),
                Kalvex::CString("$$$/Orthelion/PlanesWarning/title=Planes Warning"));
            keepStoredPlanes_ = !(answer == Kalvex::kAlert_Yes);
        } else if (Kalvex::CAlertUI* ui = Kalvex::CAlertUI::Get()) {
            ui->RunAlert(0, 3, 0,
                         Kalvex::CString(newer ? "$$$/Orthelion/PlanesNewerVersion/text=The planes stored in this "
                                                 "document were made by a newer version and could not be read."
                                               : "$$$/Orthelion/PlanesDamaged/text=The planes stored in this "
                                                 "document are damaged and could not be read."),
                         Kalvex::CString("$$$/Orthelion/PlanesKept/text=They are kept as they are."),
                         Kalvex::CString("$$$/Orthelion/PlanesWarning/title=Planes Warning"));
        }
    }
}

void PFilter::SaveImage()
{
    Tavolin::Document& document = *document_;
    Tavolin::DocumentData& data = *document.GetDocumentData();
    // Everything the write-back needs is checked before anything is rendered into the
    // image, so a failing OK leaves the image as it was.
    void** slot = GetDataSlot();
    char** handle = slot ? static_cast<char**>(*slot) : nullptr;
    if (!handle)
        throw kNoHandle;
    if (!HasHandleProcs() || !HasResourceProcs() || !HasChannelPortProcs())
        throw Kalvex::CMarrowickError(kMemoryFull);

    const double f = DialogScaleFactor();
    ScaledModel scaled(*this, f);
    // Making the planes stream empties the stored text, which may have to stay.
    const std::string storedPlanes = data.DataRef();
    // A failing OK returns to the dialog, which goes on with the image and the stored
    // planes as they were: nothing rendered into it stays behind.
    std::optional<WorkingImageBackup> backup;
    if (runningDialog_ && (data.GetWriteGrids() || data.GetWriteMeasurements()))
        backup.emplace(data.GetSourceImage());
    try {
        std::unique_ptr<std::ostream> planes;
        Tavolin::CreateOStreamForDocument(planes, document);
        Tavolin::DocumentToStream(document, *planes);
        if (data.GetWriteGrids())
            Tavolin::WriteGrids(document, scaled.Scaled() ? 1.0 : f);
        if (data.GetWriteMeasurements())
            Tavolin::WriteMeasurements(document);
        if (data.GetReturn3DLayer())
            MakeLayer3D(document);
        data.DataRef(keepStoredPlanes_ ? storedPlanes : static_cast<std::ostringstream&>(*planes).str());
        Tavolin::SaveImage(document);
    } catch (...) {
        if (backup)
            backup->Restore();
        data.DataRef(storedPlanes);
        throw;
    }

    std::ostringstream clip;
    WritePrivateClipboard(document, clip, scaled.Scaled() ? f : 1.0);
    const std::string text = clip.str();
    const auto n = static_cast<unsigned int>(text.size());
    unsigned int size = GetHandleSize(handle);
    if (size != n) {
        UnlockHandle(handle);
        SetHandleSize(handle, n);
        size = GetHandleSize(handle);
    }
    if (size < n)
        throw Kalvex::CMarrowickError(kMemoryFull);
    char* bytes = LockHandle(handle, true);
    if (!bytes)
        throw kCannotLock;
    std::copy(text.begin(), text.end(), bytes);
    UnlockHandle(handle);
}

void PFilter::ScaleDataModel(double factor)
{
    Tavolin::DocumentData& data = *document_->GetDocumentData();
    // Before the planes move: each change recomputes its group's vanishing points
    // around the centre of projection, which must be in the new units.
    data.SetUnitsPerImagePixel(data.GetUnitsPerImagePixel() * factor);
    // Tick distances are in the planes' units: scaled with them, the dialog shows the
    // grid lines that are written and a calibrated length reads the same at every scale.
    data.GetSurfacesModeManager()->ScaleTickDistances(factor);
    const std::list<Tavolin::Surface*> planes = data.GetSurfacesModeManager()->GetHitTestOrderedList();
    for (Tavolin::Surface* plane : planes) {
        Tavolin::SurfaceBox box = plane->GetSurfaceBox();
        box.Scale({factor, factor});
        plane->GetRelations()->AttemptSurfaceChange(plane, box, factor);
    }
    // A measurement's ends are in the same units as its plane's corners, so they move
    // with them: what is written or drawn in image pixels lies where the planes do.
    Tavolin::MeasurementManager& measures = *data.GetMeasurementManager();
    std::list<std::pair<Tavolin::Measurement*, Tavolin::MeasurementData>> moved;
    for (Tavolin::Surface* plane : planes)
        for (Tavolin::Measurement* m : measures.GetMeasurementsForSurface(*plane)) {
            Tavolin::MeasurementData d = m->GetData();
            d.start = d.start * factor;
            d.end = d.end * factor;
            moved.emplace_back(m, d);
        }
    measures.ChangeMeasurements(moved);
    data.BroadcastGenericKickControls();
}

void PFilter::SetDocSettings(const PSettings& s)
{
    Tavolin::DocumentData& data = *document_->GetDocumentData();
    Tavolin::Transaction edit(document_.get());
    data.SetCalcProjection(true);
    data.SetAutoRevertToEditTool(true);
    Tavolin::MarqueeModeManager& marquee = *data.GetMarqueeModeManager();
    marquee.SetDoMultiSurfaceSelection(s.marqueeMultiSurface);
    marquee.SetClipEditsToSurface(s.marqueeClipToSurface);
    Tavolin::CloneBrushModeManager& clone = *data.GetCloneBrushModeManager();
    Tavolin::PaintBrushModeManager& paint = *data.GetPaintBrushModeManager();
    for (Tavolin::BrushModeManager* brush :
         {static_cast<Tavolin::BrushModeManager*>(&clone), static_cast<Tavolin::BrushModeManager*>(&paint)}) {
        brush->SetDoMultiSurfaceSelection(s.brushMultiSurface);
        brush->SetClipEditsToSurface(s.brushClipToSurface);
    }
    // Values from the file are clamped to what the controls offer.
    const double grid = std::isfinite(s.gridSize) ? std::clamp(s.gridSize, 1.0, 1000.0) : 100.0;
    data.GetSurfacesModeManager()->SetDefaultTickDistance(grid);
    auto width = [](std::int32_t v) { return std::clamp<std::int32_t>(v, 1, 500); };
    auto hardness = [](std::int32_t v) { return std::clamp<std::int32_t>(v, 0, 100); };
    auto opacity = [](std::int32_t v) { return std::clamp<std::int32_t>(v, 1, 100); };
    auto heal = [](std::int32_t v) { return std::clamp<std::int32_t>(v, 0, 2); };
    clone.SetBrushWidth(width(s.cloneWidth));
    clone.SetHardness(hardness(s.cloneHardness));
    clone.PreParamEdit();
    clone.SetOpacity(opacity(s.cloneOpacity));
    clone.PostParamEdit();
    clone.SetBlending(heal(s.cloneHealMode));
    clone.SetAligned(s.cloneAligned);
    paint.SetBrushWidth(width(s.paintWidth));
    paint.SetHardness(hardness(s.paintHardness));
    paint.PreParamEdit();
    paint.SetOpacity(opacity(s.paintOpacity));
    paint.PostParamEdit();
    paint.SetBlending(heal(s.paintHealMode));
    unsigned char fg[4] = {0, 0, 0, 0};
    GetForegroundColor(fg);
    paint.SetCurrentBrushColor(Tavolin::RGBColor{0, fg[0], fg[1], fg[2]});
    marquee.SetFeatherWidth(1, false);
    marquee.SetOpacity(100, false);
    marquee.SetAdjustLighting(0);
    marquee.SetMoveMode(0);
}

void PFilter::GetDocSettings(PSettings& s)
{
    Tavolin::DocumentData& data = *document_->GetDocumentData();
    s.calcProjection = data.GetCalcProjection();
    s.autoRevertToEditTool = data.GetAutoRevertToEditTool();
    const Tavolin::MarqueeModeManager& marquee = *data.GetMarqueeModeManager();
    s.marqueeMultiSurface = marquee.GetDoMultiSurfaceSelection();
    s.marqueeClipToSurface = marquee.GetClipEditsToSurface();
    const Tavolin::CloneBrushModeManager& clone = *data.GetCloneBrushModeManager();
    s.brushMultiSurface = clone.GetDoMultiSurfaceSelection();
    s.brushClipToSurface = clone.GetClipEditsToSurface();
    int minimum = 0, maximum = 0;
    s.gridSize = data.GetSurfacesModeManager()->GetActiveTickDistance(minimum, maximum);
    s.cloneWidth = clone.GetBrushWidth();
    s.cloneHardness = clone.GetHardness();
    s.cloneOpacity = clone.GetOpacity();
    s.cloneHealMode = clone.GetBlending();
    s.cloneAligned = clone.GetAligned();
    const Tavolin::PaintBrushModeManager& paint = *data.GetPaintBrushModeManager();
    s.paintWidth = paint.GetBrushWidth();
    s.paintHardness = paint.GetHardness();
    s.paintOpacity = paint.GetOpacity();
    s.paintHealMode = paint.GetBlending();
    const Tavolin::RGBColor c = paint.GetCurrentBrushColor();
    s.paintColor = Kalvex::CColor((s.paintColor.Value() & 0xFF000000u) | std::uint32_t(c.r) << 16
                                  | std::uint32_t(c.g) << 8 | std::uint32_t(c.b));
}

} // namespace Project
