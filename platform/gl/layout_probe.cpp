#include "platform/gl/layout_probe.hpp"

#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_layout_check.hpp"
#include "platform/gl/gl_renderer.hpp"
#include "platform/gl/ui_pass.hpp"

namespace rh {

std::vector<std::string> LayoutProbe::faults(const CanvasViewport* shape) {
    const CanvasViewport own = renderer_.viewport();
    if (shape) renderer_.setViewport(*shape);
    UiPass& ui = renderer_.uiPass();
    ui.recordLabels(true);
    renderer_.invalidate();
    renderer_.render(world_);  // lays the UI out at the shape, as a frame does
    UiLayoutCheckInput input;
    for (const UiPass::DrawnLabel& l : ui.drawnLabels())
        input.drawnText[l.object] = {l.drawn, l.shownSize, l.lines};
    std::vector<std::string> out = uiLayoutFaults(world_, input);
    ui.recordLabels(false);
    // What was drawn here is never presented: the next frame draws again at the window's shape.
    renderer_.setViewport(own);
    setUiScreenSize(world_, own.canvasExtent());
    renderer_.invalidate();
    return out;
}

}  // namespace rh
