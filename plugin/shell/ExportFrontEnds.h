#pragma once
// The exports the user starts: each asks for a file through the save panel, then
// writes into the chosen folder; a cancelled panel writes nothing. Failures of the
// writers pass to the caller.
#include "core/tools/ExportCommands.h"

namespace Tavolin {
class Document;
}

namespace Project {

// The 3DS scene, its exchange file and textures; they differ only in the panel.
void DocumentTo3ds(Tavolin::Document& document);
void DocumentToORX(Tavolin::Document& document);
// The planes and measurements as DXF text.
void DocumentToDXF(const Tavolin::Document& document);

// The commands the canvas keys and the options bar's menu reach through the core.
class PExportCommands : public Tavolin::ExportCommands {
public:
    void DocumentTo3ds(Tavolin::Document& document) override { Project::DocumentTo3ds(document); }
    void DocumentToDXF(const Tavolin::Document& document) override { Project::DocumentToDXF(document); }
    void DocumentToORX(Tavolin::Document& document) override { Project::DocumentToORX(document); }
};

} // namespace Project
