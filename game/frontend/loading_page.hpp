// The loading page between the menu and the gameplay scene: waits 2 s, then loads the scene
// named in StaticVariables::sSceneToBeLoaded asynchronously while a bar, a percentage and a
// "Loading" label with running dots follow the load.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"

class LoadingPage : public rh::Component {
  public:
    RH_COMPONENT(LoadingPage)

    std::shared_ptr<const rh::SceneLoadOperation> _async;
    rh::Ref<rh::UiImage> _ProgressBarSlider;
    rh::Ref<rh::UiLabel> txt_Loading1;
    rh::Ref<rh::UiLabel> txt_Loading;
    int length = 0;
    std::string _str = "Loading";
    float timer = 0;

    void RequestToLoadNextScene();
    rh::Sequence ieRequestToLoadNextScene();
    void SetLoadingText();

    void onCreate() override;
    void onFirstFrame() override;
    void tick() override;
    std::string inspectJson() const override;
};
