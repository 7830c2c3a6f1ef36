// A world with the advertising services on scripted networks and a recording native helper:
// the ads manager, the facade, the three network handlers, the share entry and the services
// dispatcher, over a real preferences store in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/app_info.hpp"
#include "engine/app/settings.hpp"
#include "engine/app/url_opener.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/world.hpp"
#include "game/ads/admob_handler.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/ads/analytics_service.hpp"
#include "game/ads/my_ads_manager.hpp"
#include "game/ads/scripted_ad_networks.hpp"
#include "game/bridge/android_external_interface_handler.hpp"
#include "game/bridge/recording_native_helper.hpp"
#include "game/state/static_variables.hpp"
#include "scenes/advert_services_bootstrap.hpp"
#include "tests/support/temp_dir.hpp"

class RecordingAnalytics : public AnalyticsService {
  public:
    void LogCustomEvent(const std::string& name, const AnalyticsAttributes& attributes) override {
        events.emplace_back(name, attributes);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.first);
        return out;
    }
    std::vector<std::pair<std::string, AnalyticsAttributes>> events;
};

class AdsWorld {
  public:
    static constexpr float kStep = 1.f / 60;

    ~AdsWorld() {
        world.reset();
        ExternalInterfaceHandler::SetVariantFactory(nullptr);
    }

    // Builds the services (the services dispatcher unless `fallback`) and runs their first frame.
    // `setUp` can install more services first.
    void start(bool fallback = false, const std::function<void(rh::World&)>& setUp = {}) {
        StaticVariables::resetPlainFields();
        prefs = rh::Prefs::open(dir.path() / "prefs.sqlite3");
        world = std::make_unique<rh::World>();
        world->setService<rh::AppInfo>(&app);
        world->setService<rh::Settings>(&settings);
        world->setService<rh::Prefs>(prefs.get());
        world->setService<rh::UrlOpener>(&opener);
        world->setService<NativeHelper>(&helper);
        world->setService<AnalyticsService>(&analytics);
        world->setService<FirstAdNetwork>(&first);
        world->setService<SecondAdNetwork>(&second);
        world->setService<ThirdAdNetwork>(&third);
        if (setUp) setUp(*world);
        ExternalInterfaceHandler::SetVariantFactory(
            fallback ? nullptr : &AndroidExternalInterfaceHandler::Attach);
        ensureAdvertServices(*world);
        ExternalInterfaceHandler::Instance();
        frames(1);
    }

    AdsManager& ads() { return *AdsManager::Instance(); }
    MyAdsManager& facade() { return *MyAdsManager::Instance(); }
    AdmobHandler& admob() { return *AdmobHandler::Instance(); }
    ExternalInterfaceHandler& ext() { return *ExternalInterfaceHandler::Instance(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world->frame(kStep);
    }
    void seconds(double s) { frames(static_cast<int>(std::ceil(s / kStep - 1e-6))); }
    int coins() const { return StaticVariables::iTotalCoins; }

    // Declared before the world: the handlers unsubscribe from them when it goes.
    TempDir dir;
    ScriptedFirstNetwork first;
    ScriptedSecondNetwork second;
    ScriptedThirdNetwork third;
    RecordingNativeHelper helper;
    rh::RecordingUrlOpener opener;
    RecordingAnalytics analytics;
    rh::AppInfo app;
    rh::Settings settings;
    std::unique_ptr<rh::Prefs> prefs;
    std::unique_ptr<rh::World> world;
};
