/*
 * Hands text to SDL's clipboard; without video it refuses silently, while an SDL failure is
 * logged.
 */
#include "platform/services/clipboard.hpp"

#include <SDL.h>

#include "engine/core/log.hpp"

bool SdlClipboard::setText(const std::string& text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    rh::Log::warning(std::string("clipboard: ") + SDL_GetError());
    return false;
}
