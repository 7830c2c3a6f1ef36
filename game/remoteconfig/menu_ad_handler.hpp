// The full-screen menu advert of the start-up scene: the picture (tapping it opens the advertised
// game's store page) and a close button. Hidden until the launch flow shows it; closing or
// tapping moves the launch on to the next scene.
#pragma once

#include <string_view>

#include "engine/render/picture.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace rh {
class UiImage;
}

class MenuAdHandler : public rh::Component {
  public:
    RH_COMPONENT(MenuAdHandler)

    // The remembered instance, else the first one in the loaded scene (also an inactive one).
    static MenuAdHandler* Instance();

    rh::Ref<rh::UiImage> menuAdBg;  // shows the picture, fitted into the window's margins

    void Enable(const rh::PicturePtr& tex);
    void Disable();
    void Close();
    void ClickOnAd();

    void onCreate() override;
    void tick() override;
    void onButton(std::string_view name) override;  // "MenuAdPicture", "MenuAdClose"
    std::string inspectJson() const override;

  private:
    // Sizes the picture to fit the window's margins without enlarging it at `pixelsPerUnit`.
    void fitTo(float pixelsPerUnit);
    float fittedFor_ = 0;
    static inline rh::Ref<MenuAdHandler> _instance;
};
