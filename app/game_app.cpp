#include "app/game_app.hpp"

#include <fstream>
#include <iostream>

#include "app/autoplay.hpp"
#include "app/console/console.hpp"
#include "app/downloader_http_get.hpp"
#include "app/install_paths.hpp"
#include "app/services_setup.hpp"
#include "app/stop_signals.hpp"
#include "engine/app/display_settings.hpp"
#include "engine/app/local_clock.hpp"
#include "engine/app/network_status.hpp"
#include "engine/audio/deferred_audio_device.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "engine/core/log.hpp"
#include "engine/net/downloader.hpp"
#include "engine/render/picture_decode_worker.hpp"
#include "platform/audio/sdl_audio_device.hpp"
#include "platform/sdl/sdl_picture_decoder.hpp"
#include "scenes/scene_registry.hpp"
#include "scenes/services_bootstrap.hpp"

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() = default;

bool GameApp::start(std::string* error) {
    appInfo_.persistentDataPath = options_.dataDir.empty()
                                      ? rh::AppInfo::defaultDataPath(appInfo_.identifier)
                                      : options_.dataDir;
    // A folder that cannot be made (an unwritable XDG_DATA_HOME) still gives a game: the store
    // then says so in one line and keeps progress in memory.
    std::error_code ec;
    std::filesystem::create_directories(appInfo_.persistentDataPath, ec);
    if (!instanceLock_.acquire(appInfo_.persistentDataPath, error)) return false;
    rh::Log::setFile(appInfo_.persistentDataPath / "ridgehaul.log");
    rh::removeDownloadLeftovers(appInfo_.persistentDataPath);

    std::filesystem::path assetsRoot =
        options_.assetsDir.empty() ? defaultAssetsDir() : options_.assetsDir;
    assets_ = rh::Assets::open(assetsRoot, error);
    if (!assets_) return false;
    if (!loadSettings(error)) return false;

    prefs_ = rh::Prefs::open(appInfo_.persistentDataPath / "prefs.sqlite3");
    if (options_.headless)
        urlOpener_ = std::make_unique<rh::RecordingUrlOpener>();
    else
        urlOpener_ = std::make_unique<rh::SystemUrlOpener>();
    renderer_ = std::make_unique<rh::NullRenderer>();
    if (options_.recordAudio) {
        audio_ = std::make_unique<rh::NullAudioDevice>();
    } else if (options_.headless) {
        audio_ = rh::SdlAudioDevice::create(true);
    } else {
        // The window opens the device once its first frame is on screen (openAudioDevice).
        auto deferred = std::make_unique<rh::DeferredAudioDevice>();
        deferredAudio_ = deferred.get();
        audio_ = std::move(deferred);
    }

    world_.setService<rh::AppInfo>(&appInfo_);
    world_.setService<rh::Assets>(&*assets_);
    world_.setService<rh::Settings>(&settings_);
    world_.setService<rh::Prefs>(prefs_.get());
    // Display choices on the command line are stored like a pick on the settings page.
    rh::DisplaySettings& display =
        world_.ownService(std::make_shared<rh::DisplaySettings>(*prefs_));
    if (options_.quality) display.setQuality(*options_.quality);
    if (options_.fullscreen || options_.windowed) display.setFullscreen(options_.fullscreen);
    if (options_.frameTimes) display.setFrameTimes(*options_.frameTimes);
    world_.setService<rh::UrlOpener>(urlOpener_.get());
    world_.setService<rh::AudioDevice>(audio_.get());
    world_.setRenderer(renderer_.get());
    rh::LocalClock& clock = world_.ownService(std::make_shared<rh::LocalClock>());
    if (options_.today) clock.setToday(*options_.today);
    installNetworkServices();
    installDeviceServices(*this);

    registerGameScenes(world_);
    // The long-lived services exist before any first scene, as the start-up scene makes them.
    ensureSurvivingServices(world_);
    if (!world_.loadSceneNow(options_.scene)) {
        *error = "no scene named '" + options_.scene + "'";
        return false;
    }
    return true;
}

void GameApp::installNetworkServices() {
    world_.ownService(std::make_shared<rh::NetworkStatus>()).force(options_.network);
    rh::Settings* settings = &settings_;
    rh::Downloader& downloader = world_.ownService(std::make_shared<rh::Downloader>(
        [settings] { return rh::DownloadLimits::fromSettings(*settings); }));
    // Runs on the fixed step (headless, scripts) let a frame wait for the network up to one
    // step while a transfer is in flight, so game time does not run ahead of it.
    const double wait = options_.headless || options_.script ? options_.step : 0.0;
    world_.addFrameService([&downloader, wait] { downloader.poll(wait); });
    world_.ownService<HttpGetService>(std::make_shared<DownloaderHttpGet>(downloader));
    // Downloaded pictures are decoded in every run, headless too, off the main thread; fixed-step
    // runs wait for them at the end of the frame that asked, as for the network above.
    rh::PictureDecodeWorker& pictures = world_.ownService(std::make_shared<rh::PictureDecodeWorker>(
        std::make_shared<rh::SdlPictureDecoder>(), wait > 0));
    world_.addFrameService([&pictures] { pictures.poll(); });
}

bool GameApp::loadSettings(std::string* error) {
    // The shipped file: without it the game runs on the built-in defaults.
    std::string problem;
    if (auto text = assets_->readText("settings.xml", &problem)) {
        if (!settings_.mergeXml(*text, "assets/settings.xml", &problem))
            rh::Log::error("settings: " + problem + "; using the built-in defaults");
    } else {
        rh::Log::error("settings: " + problem + "; using the built-in defaults");
    }
    // Files and values the player or a test asked for must apply, or the run would mislead.
    for (const auto& file : options_.settingsFiles)
        if (!settings_.mergeFile(file, &problem)) {
            *error = "settings: " + problem;
            return false;
        }
    for (const auto& [key, value] : options_.settingValues) settings_.set(key, value);
    return true;
}

void GameApp::openAudioDevice() {
    if (deferredAudio_ && !deferredAudio_->attached())
        deferredAudio_->attach(rh::SdlAudioDevice::create(false));
}

bool GameApp::quitRequested() const {
    return appInfo_.quitRequested || stopSignal() != 0;
}

void GameApp::frame() {
    if (frameDriver_)
        frameDriver_();
    else
        world_.frame(options_.step);
}

void GameApp::runFrames(std::uint64_t count) {
    for (std::uint64_t i = 0; i < count && !quitRequested(); ++i) frame();
}

int GameApp::run() {
    if (options_.autoplay) {
        AutoplayResult r = autoplayLevel(world_, options_.level, options_.truck, options_.step);
        std::cout << "autoplay: level " << options_.level << " truck " << options_.truck << ": "
                  << r.summary() << "\n";
        return r.complete ? 0 : 1;
    }
    if (options_.script) {
        ScriptConsole console(*this, std::cout);
        bool ok;
        if (*options_.script == "-") {
            ok = console.runStream(std::cin);
        } else {
            std::ifstream in(*options_.script);
            if (!in || std::filesystem::is_directory(*options_.script)) {
                std::cerr << "error: cannot read script '" << *options_.script << "'\n";
                return 2;
            }
            ok = console.runStream(in);
        }
        return ok ? 0 : 1;
    }
    if (options_.frames) {
        runFrames(*options_.frames);
        return 0;
    }
    while (!quitRequested()) frame();
    return 0;
}
