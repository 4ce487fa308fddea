#pragma once
// What the document hub announces: the opening and closing of the outermost edit
// bracket, and which editing setting changed.
#include <cstdint>

namespace Tavolin {

class Document;

struct DocumentMessage {
    enum : std::int32_t {
        kBegin = 0, // the outermost edit bracket opened
        kEnd = 1, // the outermost edit bracket closed
        kAfterEnd = 2, // sent right after kEnd
    };

    Document* document = nullptr;
    std::int32_t message = 0;
};

struct DocumentSettingMessage {
    enum : std::int32_t {
        kShowEdges = 0,
        kShowMeasurements = 1,
        kMultiSurfaceSelection = 2,
        kClipEditsToSurface = 3,
        kCalcProjection = 4,
        kOutputOptions = 5, // also a plain request to controls to refresh
    };

    Document* document = nullptr;
    std::int32_t setting = 0;
};

} // namespace Tavolin
