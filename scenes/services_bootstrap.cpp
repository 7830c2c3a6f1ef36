#include "scenes/services_bootstrap.hpp"

#include "engine/scene/world.hpp"
#include "game/audio/sounds_handler.hpp"
#include "game/bridge/brindle_lib_handler.hpp"
#include "game/bridge/external_interface_handler.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/localisation/text_reader.hpp"
#include "game/remoteconfig/webview_handler.hpp"
#include "scenes/advert_services_bootstrap.hpp"

void ensureSurvivingServices(rh::World& world) {
    // Looked up in the world rather than through the instances: during a scene build the
    // components exist but are not created yet.
    if (!world.findComponent<SoundsHandler>(true)) {
        rh::SceneObject& host = world.createObject("SoundsHandler");
        host.surviveSceneLoads();
        host.add<SoundsHandler>();
    }
    if (!world.findComponent<ExternalInterfaceHandler>(true)) ExternalInterfaceHandler::Instance();
    // The language table is read before any label asks for its text; the handler follows it.
    if (!world.findComponent<Localization::TextReader>(true)) {
        rh::SceneObject& host = world.createObject("LanguageHandler");
        host.surviveSceneLoads();
        host.add<Localization::TextReader>();
        host.add<LanguageHandler>();
    }
    // The native wrapper carries the exit page (the helper answers to this object's name); made
    // here first so that the advertising services find it.
    if (!world.findComponent<BrindleLibHandler>(true)) {
        rh::SceneObject& host = world.createObject("BrindleLibHandler");
        host.surviveSceneLoads();
        host.add<BrindleLibHandler>();
        host.add<WebviewHandler>();
    }
    ensureAdvertServices(world);
}
