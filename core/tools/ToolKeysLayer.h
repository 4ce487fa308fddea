#pragma once
// The second layer of the canvas: single letter keys select tools (a smaller
// map while the document has no planes), and double clicks on the tool set's
// buttons act: the hand fits the image, the zoom shows it at 100 % and the
// create-plane tool lays a plane over the whole image.
#include "core/model/Listener.h"
#include "core/model/ToolID.h"
#include "core/tools/Layer.h"

#include <cstdint>
#include <map>

namespace Tavolin {

class Document;
class LayeredView;

class ToolKeysLayer : public Layer, public Listener<ToolID const> {
public:
    ToolKeysLayer(Document* document, LayeredView* view);
    ~ToolKeysLayer() override;

    bool DoProcessKeyEvent(KeyEvent const& event) override;
    // A button of the tool set was double-clicked.
    void ListenToMessage(ToolID const tool) override;

    // One undo step; nothing for an image whose quad is not valid.
    static void CreateWholeImageSurface(Document* document, LayeredView* view);

private:
    using KeyMap = std::map<std::int32_t, ToolID>;

    Document* document_;
    KeyMap keysWithSurfaces_;
    KeyMap keysWithoutSurfaces_;
    LayeredView* view_;
};

} // namespace Tavolin
