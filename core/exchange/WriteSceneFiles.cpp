/*
 * Exports the planes of a document as a 3DS scene, an exchange file and one PNG per plane, in a
 * single walk over the plane list. Every projection is checked before a file is created. Each
 * plane then has its texture rendered and encoded, its mesh added to a 3DS tree, and its record
 * written straight to the exchange file; the tree is streamed after the loop, once the camera is
 * known. A failed texture is noted and the walk goes on, while other exceptions leave at once.
 * Commit comes last, so it is reached only when nothing failed.
 */
#include "core/exchange/WriteSceneFiles.h"

#include <cstdint>
#include <exception>
#include <list>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/exchange/ExchangeFileBlocks.h"
#include "core/exchange/GetImageForSurface.h"
#include "core/exchange/SceneChunks3DS.h"
#include "core/exchange/SceneFileNames.h"
#include "core/exchange/StripFileExtension.h"
#include "core/exchange/WritePNG.h"
#include "core/exchange/export_error.h"
#include "core/exchange/oLittleEndByteStream.h"
#include "core/images/IUFillAlpha.h"
#include "core/images/PlatformProgress.h"
#include "core/images/SourceImage.h"
#include "core/model/DocumentData.h"
#include "core/model/OBufferedByteStream.h"
#include "core/model/ShellAccess.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/tools/SurfacesModeManager.h"

namespace Tavolin {

namespace {

// The plane model in image pixels for as long as it lives.
class ScaledModel {
public:
    // A factor of 1 or less, or NaN, is held as 1, which means that nothing was scaled and nothing
    // has to be undone.
    explicit ScaledModel(double factor) : factor_(factor > 1 ? factor : 1)
    {
        if (factor_ > 1)
            ShellAccess::Get()->ScaleDataModel(factor_);
    }
    ~ScaledModel()
    {
        // A destructor must not let an exception out, as it may run while another one is
        // unwinding, so a failure to scale back is only reported here.
        try {
            Restore();
        } catch (...) {
            ReportCaughtException(std::current_exception());
        }
    }
    ScaledModel(ScaledModel const&) = delete;
    ScaledModel& operator=(ScaledModel const&) = delete;

    void Restore()
    {
        if (factor_ <= 1)
            return;
        double const factor = factor_;
        // Marked as undone before the call, so that the destructor does not scale a second time
        // after an explicit Restore, even one that threw. With a factor of 2 the model is scaled
        // by 2, then once by 0.5.
        factor_ = 1;
        ShellAccess::Get()->ScaleDataModel(1 / factor);
    }

private:
    double factor_;
};

void CheckProjections(std::list<Surface*> const& planes)
{
    for (Surface* plane : planes) {
        SurfaceRelationsProjectionData const& group = plane->GetRelations()->GetProjectionData();
        if (group.projectionType != 0 || !group.GetProjectionData(plane)->valid)
            throw std::int16_t(-128);
    }
}

// The stream a texture is written to, keeping the failure that stopped it: the PNG
// writer only answers that it failed, and the reason (a full disk) is what the user
// is to be told.
class FailureKeepingStream : public OByteStream {
public:
    explicit FailureKeepingStream(OByteStream& out) : out_(out) {}
    void Put(unsigned char byte) override
    {
        Kept([&] { out_.Put(byte); });
    }
    void WriteBlock(unsigned char const* data, unsigned int count) override
    {
        Kept([&] { out_.WriteBlock(data, count); });
    }
    unsigned long long CurPos() const override { return out_.CurPos(); }
    void CurPos(unsigned long long position) override
    {
        Kept([&] { out_.CurPos(position); });
    }
    std::exception_ptr const& Failure() const { return failure_; }

private:
    template <class Step>
    void Kept(Step step)
    {
        try {
            step();
        } catch (...) {
            // Only the first failure is kept, since later ones may just follow from it.
            if (!failure_)
                failure_ = std::current_exception();
            throw;
        }
    }
    OByteStream& out_;
    std::exception_ptr failure_;
};

// Writes the plane's texture; false when it cannot be made, encoded or stored, with
// the stream's failure, if that was the cause, in *cause.
bool WriteTexture(Document& document, Surface& plane, ExportFile& file, PlatformProgress& planeScope,
                  std::exception_ptr* cause)
{
    std::unique_ptr<ImageReference<Image>> image;
    {
        PlatformProgress resampling(&planeScope, 0.5);
        // Only export_error counts as a texture that cannot be made; another exception leaves
        // WriteTexture and ends the export.
        try {
            image = GetImageForSurface(document, plane, &resampling, 1.0f);
        } catch (export_error const&) {
            return false;
        }
    }
    IUFillAlpha(*image, 255);
    FailureKeepingStream kept(file.Stream());
    OBufferedByteStream stream(kept, 131072, 16384);
    PlatformProgress encoding(&planeScope, 0.5);
    bool written = WritePNG(*image, stream, &encoding);
    try {
        // Bytes may still wait in the buffer after WritePNG has answered true, so a full disk can
        // first show here and must turn the result to false.
        stream.Flush();
    } catch (...) {
        written = false;
    }
    if (!written && kept.Failure() && !*cause)
        *cause = kept.Failure();
    return written;
}

} // namespace

void WriteSceneFiles(Document& document, std::string& name, ExportFolder& folder, bool scaleForDisplay)
{
    DocumentData& hub = *document.GetDocumentData();
    if (hub.GetSourceImage() == nullptr)
        throw std::logic_error("There is no working image to export. (WriteSceneFiles)");
    // Scaled before the projections are checked and the corners read, because the geometry written
    // below is taken from the model in that state.
    ScaledModel scaled(scaleForDisplay ? DialogBackingScaleFactor() : 1.0);
    std::list<Surface*> const planes = hub.GetSurfacesModeManager()->GetHitTestOrderedList();
    CheckProjections(planes);

    PlatformProgress root;
    StripFileExtension(name);
    // Slot 0 is the 3DS file, slot 1 the exchange file, and the textures start at slot 2 in plane
    // order: three planes use slots 2 to 4.
    std::vector<std::string> const fileNames = SceneFileNames(name, planes.size());
    auto sceneFile = folder.CreateFile(fileNames[0]);
    OBufferedByteStream sceneBuffer(sceneFile->Stream(), 32768, 4096);
    oLittleEndByteStream scene(sceneBuffer);
    auto exchangeFile = folder.CreateFile(fileNames[1]);
    OByteStream& exchange = exchangeFile->Stream();
    WriteExchangeOpening(exchange);

    SceneTree3DS tree = MakeSceneTree3DS();
    ImageReference<TiledImage>* working = hub.GetSourceImage()->GetImage();
    double const width = working->Size().x;
    double const height = working->Size().y;
    WriteExchangeCanvas(exchange, width, height);

    // Without planes no root is met: a camera at the origin with a 45 degree view.
    CameraData camera;
    camera.widthAngle = 45;
    AxisTable cameraTable = IdentityAxisTable();
    std::vector<std::string> failedTextures;
    std::exception_ptr textureFailure;
    std::size_t index = 0;
    for (Surface* plane : planes) {
        // Each plane has an equal share of the whole, a quarter with four planes; the list cannot
        // be empty inside the loop, so the divisor is at least 1.
        PlatformProgress planeScope(&root, 1.0 / static_cast<double>(planes.size()));
        std::string const& fileName = fileNames[2 + index++];
        auto textureFile = folder.CreateFile(fileName);
        SurfaceRelationsProjectionData const& group = plane->GetRelations()->GetProjectionData();
        XYZPlane const corners = group.GetProjectionData(plane)->corners;
        bool textureWritten = WriteTexture(document, *plane, *textureFile, planeScope, &textureFailure);
        std::string const textureName = TextureName(textureFile->DisplayName());
        AxisTable const table = IdentityAxisTable();
        // Only a root supplies a camera. The exchange file gets one for each root met, but the 3DS
        // file gets a single one after the loop, that of the last root.
        if (plane->GetRelations()->GetRootSurface() == plane) {
            camera = *group.GetCamera(*plane->GetRelations(), width, height);
            cameraTable = table;
            WriteExchangeCamera(exchange, table, camera.location, camera.pointOfInterest, camera.roll,
                                camera.widthAngle);
        }
        AddSurfaceChunks3DS(*tree.scene, table, textureName, corners, plane->GetSurfaceBox());
        WriteExchangeSurface(exchange, table, corners, plane->GetSurfaceBox(), textureName);
        // A texture that failed is not completed, so that an earlier one of its name
        // can stay whole.
        if (textureWritten) {
            // Closing can fail too, and then counts as a failed texture like one that was not
            // encoded.
            try {
                textureFile->Close();
            } catch (...) {
                textureWritten = false;
                if (!textureFailure)
                    textureFailure = std::current_exception();
            }
        }
        if (!textureWritten)
            failedTextures.push_back(fileName);
    }
    AddCameraChunk3DS(*tree.scene, cameraTable, camera.location, camera.pointOfInterest, camera.roll,
                      camera.widthAngle);
    if (auto* tiled8 = working->Get8())
        tiled8->RemoveReference();
    else if (auto* tiled16 = working->Get16())
        tiled16->RemoveReference();

    tree.main->ToStream(scene);
    WriteExchangeClosing(exchange);
    // Done here and not left to the destructor, which would only report a failure; from here it
    // reaches the caller before anything is committed.
    scaled.Restore();
    exchangeFile->Close();
    sceneBuffer.Flush();
    sceneFile->Close();

    // The files take their names only as a whole set: a scene whose texture failed
    // leaves every earlier file of the export as it was.
    if (!failedTextures.empty()) {
        std::string list;
        for (auto const& f : failedTextures)
            list += (list.empty() ? "" : ", ") + f;
        export_error const failure("could not write the texture " + list);
        if (!textureFailure)
            throw failure;
        // throw_with_nested picks up the exception being handled, so the stream's failure is
        // rethrown first to make it current; the caller gets the list of names with the reason
        // nested inside.
        try {
            std::rethrow_exception(textureFailure);
        } catch (...) {
            std::throw_with_nested(failure);
        }
    }
    folder.Commit();
}

} // namespace Tavolin
