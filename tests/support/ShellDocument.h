#pragma once
// The ground of the test scenes: a document created while a fake running
// shell of backing factor 1 is installed (the shell outlives the document),
// with the accessors the scenes share.
#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/SurfacesModeManager.h"
#include "support/FakeShellAccess.h"

namespace support {

struct ShellDocument {
    ShellDocument() : shell(1.0f) {}

    Tavolin::DocumentData& Data() { return *document.GetDocumentData(); }
    Tavolin::SurfacesModeManager& Planes() { return *Data().GetSurfacesModeManager(); }
    Tavolin::SourceImage* Image() { return Data().GetSourceImage(); }

    // The plane's far corner in its own coordinates: the plane spans
    // (0, 0) .. Extent(plane).
    static Tavolin::Point<double> Extent(Tavolin::Surface const& plane)
    {
        Tavolin::Point<double> p;
        Tavolin::Transform(plane.GetSurfaceBox().GetBox().c3, p, plane.DataToSurfaceXForm(nullptr));
        return p;
    }

    FakeShellAccess shell;
    Tavolin::Document document;
};

} // namespace support
