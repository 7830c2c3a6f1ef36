#include "platform/window/error_box.hpp"

#include <SDL.h>

namespace rh {

void showStartError(const std::string& text) {
    // Off-screen and dummy drivers have nothing to show it on; a box there would only fail.
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0))
        return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Ridge Haul", text.c_str(), nullptr);
}

}  // namespace rh
