// One running game: the services, the world, the scenes and the frame loop. main() makes one;
// tests make one over a temporary data folder and step it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/instance_lock.hpp"
#include "app/options.hpp"
#include "engine/app/app_info.hpp"
#include "engine/app/settings.hpp"
#include "engine/app/url_opener.hpp"
#include "engine/assets/assets.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/deferred_audio_device.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/scene/world.hpp"

class GameApp {
  public:
    explicit GameApp(Options options);
    ~GameApp();

    // Opens the assets, the settings and the preferences store, installs the services, registers
    // the scenes and loads the first scene. False with *error set when the game cannot start.
    bool start(std::string* error);

    // A windowed game opens its sound output late, once the first frame is shown; until then
    // the game's sounds are kept, not played. Does nothing for headless runs and when open.
    void openAudioDevice();

    void frame();  // one frame of the fixed step (or of the installed frame driver)
    // Replaces what frame() runs, e.g. with a windowed frame; empty restores the plain one.
    void setFrameDriver(std::function<void()> driver) { frameDriver_ = std::move(driver); }
    void runFrames(std::uint64_t count);
    // Runs the script, the frame count or until quit, as the options say; returns the exit code.
    int run();

    rh::World& world() { return world_; }
    rh::Prefs& prefs() { return *prefs_; }
    rh::AppInfo& appInfo() { return appInfo_; }
    rh::Settings& settings() { return settings_; }
    const Options& options() const { return options_; }
    float step() const { return options_.step; }
    // The game asked to quit, or SIGTERM / SIGINT did (see stop_signals.hpp).
    bool quitRequested() const;

  private:
    bool loadSettings(std::string* error);
    // The network view, the downloader (driven in the completions phase, also behind the install
    // count's HTTP GET) and the picture decoder.
    void installNetworkServices();

    Options options_;
    InstanceLock instanceLock_;  // first in, last out: held while anything uses the folder
    rh::AppInfo appInfo_;
    rh::Settings settings_;
    std::optional<rh::Assets> assets_;
    std::unique_ptr<rh::Prefs> prefs_;
    std::unique_ptr<rh::UrlOpener> urlOpener_;
    std::unique_ptr<rh::AudioDevice> audio_;
    rh::DeferredAudioDevice* deferredAudio_ = nullptr;  // audio_ while the window has not opened it
    std::unique_ptr<rh::FrameRenderer> renderer_;
    rh::World world_;
    std::function<void()> frameDriver_;
};
