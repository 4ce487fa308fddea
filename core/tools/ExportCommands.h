#pragma once
// The two exports the canvas starts from the keyboard, each asking for a file
// name first. The save panel belongs to the shell, so the shell installs the
// commands; without them the shortcuts do nothing.
namespace Tavolin {

class Document;

class ExportCommands {
public:
    ExportCommands() = default;
    ExportCommands(ExportCommands const&) = delete;
    ExportCommands& operator=(ExportCommands const&) = delete;
    virtual ~ExportCommands();

    // The 3DS scene with its exchange file and textures.
    virtual void DocumentTo3ds(Document& document) = 0;
    // The planes and measurements as DXF text.
    virtual void DocumentToDXF(Document const& document) = 0;
    // The camera and plane exchange file alone; the options bar's flyout offers it.
    virtual void DocumentToORX(Document& document) { (void)document; }

    // Not owned; null uninstalls. Returns the previous commands.
    static ExportCommands* Install(ExportCommands* commands);
    static ExportCommands* Get();
};

} // namespace Tavolin
