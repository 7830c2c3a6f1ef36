#include "scenes/advert_services_bootstrap.hpp"

#include <string>

#include "engine/scene/world.hpp"
#include "game/ads/ad_networks.hpp"
#include "game/ads/admob_handler.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/ads/my_ads_manager.hpp"
#include "game/ads/prism_video_handler.hpp"
#include "game/ads/vungle_ads_handler.hpp"
#include "game/bridge/brindle_lib_handler.hpp"
#include "game/economy/facebook_handler.hpp"

namespace {

// A root object that survives scene loads, carrying one T, unless a T exists already (during a
// scene build components exist but are not created yet, so look in the world).
template <class T>
void ensureService(rh::World& world, const std::string& name) {
    if (world.findComponent<T>(true)) return;
    rh::SceneObject& host = world.createObject(name);
    host.surviveSceneLoads();
    host.add<T>();
}

}  // namespace

void ensureAdvertServices(rh::World& world) {
    ensureService<AdsManager>(world, "AdsManager");  // the receiver of "AlertCallback"
    ensureService<BrindleLibHandler>(world, "BrindleLibHandler");
    if (!world.service<FirstAdNetwork>()) return;  // the stand-alone build has no adverts
    ensureService<MyAdsManager>(world, "MyAdsManager");
    ensureService<AdmobHandler>(world, "AdmobHandler");
    ensureService<PrismVideoHandler>(world, "PrismVideoHandler");
    ensureService<VungleAdsHandler>(world, "VungleAdsHandler");
    ensureService<FacebookHandler>(world, "FacebookHandler");
}
