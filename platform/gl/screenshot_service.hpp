// Screenshots on request (the automation console's command): the app installs one as a world
// service in windowed mode, world.setService<ScreenshotService>(&service); headless runs have none.
#pragma once

#include <filesystem>
#include <string>

namespace rh {

class GlRenderer;
class World;

class ScreenshotService {
  public:
    ScreenshotService(GlRenderer& renderer, World& world) : renderer_(renderer), world_(world) {}
    // Draws the world as it stands and writes the picture to `png` at once (between frames, or
    // from inside one: the frame's own drawing follows as usual). False with *error on failure.
    bool requestScreenshot(const std::filesystem::path& png, std::string* error = nullptr);

  private:
    GlRenderer& renderer_;
    World& world_;
};

}  // namespace rh
