#include "platform/gl/screenshot_service.hpp"

#include "engine/core/log.hpp"
#include "platform/gl/gl_renderer.hpp"

namespace rh {

bool ScreenshotService::requestScreenshot(const std::filesystem::path& png, std::string* error) {
    // Drawn whatever the last frame showed, and drawn again on the next frame: what is read back
    // here is never presented.
    renderer_.invalidate();
    renderer_.render(world_);
    renderer_.invalidate();
    std::string why;
    if (!renderer_.saveScreenshot(png, &why)) {
        Log::error(why);
        if (error) *error = why;
        return false;
    }
    Log::info("screenshot written to " + png.string());
    return true;
}

}  // namespace rh
