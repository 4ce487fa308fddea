#include "plugin/shell/ExportFrontEnds.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "core/exchange/DocumentToDXF.h"
#include "core/exchange/SceneFileNames.h"
#include "core/exchange/StripFileExtension.h"
#include "core/exchange/WriteSceneFiles.h"
#include "core/exchange/export_error.h"
#include "core/model/DocumentData.h"
#include "core/tools/SurfacesModeManager.h"
#include "framework/foundation/CDirectory.h"
#include "framework/foundation/CFileType.h"
#include "framework/foundation/FileLayer.h"
#include "framework/ui/CExecutable.h"
#include "framework/ui/CSaveFile.h"
#include "framework/ui/CWindow.h"
#include "plugin/host/KalvexByteStreams.h"

namespace Project {

namespace {

constexpr unsigned int k3dsExtension = 0x33647320; // '3ds '
constexpr unsigned int kOrxExtension = 0x6F727820; // 'orx '
constexpr unsigned int kDxfExtension = 0x64786620; // 'dxf '
constexpr unsigned int kSceneClient = 0x4F525833; // 'ORX3'
constexpr unsigned int kDxfClient = 0x4F445846; // 'ODXF'

struct PanelTexts {
    const char* untitled;
    const char* typeName;
    unsigned int extension;
    const char* title;
    unsigned int client;
};

Kalvex::CString Resolved(const char* text)
{
    Kalvex::CString s(text);
    s.ConvertTokstring();
    return s;
}

// Runs the panel; true with the chosen folder and name. `written`, when given, names the
// files a chosen name writes, so that the panel asks before replacing any of them.
bool AskForFile(const PanelTexts& t, Kalvex::CDirectory& folder, std::string& name,
                Kalvex::CSaveFile::WrittenNames written = {})
{
    Kalvex::CString chosen = Resolved(t.untitled);
    Kalvex::CSaveFile save(Kalvex::CExecutable::GetRunning(), 0u, t.client);
    save.SetWrittenNames(std::move(written));
    const Kalvex::CFileType type(Kalvex::CString(t.typeName), 0, Kalvex::CFileType::kAnyCreator, t.extension);
    save.AddType(type);
    save.SetTitle(Kalvex::CString(t.title));
    bool exists = false;
    if (!save.SaveFile(type, folder, chosen, exists, nullptr, nullptr))
        return false;
    Kalvex::CWindow::UpdateAllWindows();
    name = chosen.GetUTF8String();
    return true;
}

// The files a scene export under a chosen name writes for the document's planes: the
// textures' short names may be another export's (scene0.png of "scene" for "scenery"), and
// none of them is replaced without the user's word.
std::vector<Kalvex::CString> SceneFiles(const Tavolin::Document& document, const Kalvex::CString& chosen)
{
    std::string base = chosen.GetUTF8String();
    Tavolin::StripFileExtension(base);
    std::vector<Kalvex::CString> names;
    for (const std::string& n :
         Tavolin::SceneFileNames(base, document.GetDocumentData()->GetSurfacesModeManager()->size()))
        names.push_back(Kalvex::TextFromUTF8(n));
    return names;
}

void SceneExport(Tavolin::Document& document, const PanelTexts& texts)
{
    Kalvex::CDirectory folder;
    std::string name;
    if (!AskForFile(texts, folder, name,
                    [&document](const Kalvex::CString& chosen) { return SceneFiles(document, chosen); }))
        return;
    KalvexExportFolder files(folder);
    try {
        Tavolin::WriteSceneFiles(document, name, files, true);
    } catch (const Tavolin::export_error& e) {
        // A texture the disk could not take: the user is told why.
        std::rethrow_if_nested(e);
        throw;
    }
}

} // namespace

void DocumentTo3ds(Tavolin::Document& document)
{
    SceneExport(document,
                {"$$$/Orthelion/3dsExport/Untitled=Untitled.3ds", "$$$/Orthelion/FileType/Export/3ds=3ds (.3ds)",
                 k3dsExtension, "$$$/Orthelion/3dsExport/Title=Export 3ds", kSceneClient});
}

void DocumentToORX(Tavolin::Document& document)
{
    SceneExport(document,
                {"$$$/Orthelion/ORXExport/Untitled=Untitled.orx", "$$$/Orthelion/FileType/Export/orx=orx (.orx)",
                 kOrxExtension, "$$$/Orthelion/orxExport/Title=Export orx", kSceneClient});
}

void DocumentToDXF(const Tavolin::Document& document)
{
    Kalvex::CDirectory folder;
    std::string name;
    if (!AskForFile({"$$$/Orthelion/DXFExport/Untitled=Untitled.dxf", "$$$/Orthelion/FileType/Export/DXF=DXF (.dxf)",
                     kDxfExtension, "$$$/Orthelion/DXFExport/Title=Export DXF", kDxfClient},
                    folder, name))
        return;
    KalvexExportFolder files(folder);
    Tavolin::DocumentToDXF(document, files, name);
}

} // namespace Project
