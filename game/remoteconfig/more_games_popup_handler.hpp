// The more-games offer on a page (the free cash page, the pause and result pages): the picture of
// the first of the maker's games the player has not installed through the offer, the coins it
// pays, and a button to its store page. Several can exist in one scene: `_instance` is the one
// that became active last (the page the player sees), and every change of the offer refreshes
// all of them.
#pragma once

#include <string_view>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace rh {
class SceneObject;
class UiImage;
class UiLabel;
}  // namespace rh

class MoreGamesPopupHandler : public rh::Component {
  public:
    RH_COMPONENT(MoreGamesPopupHandler)

    static inline bool isInstallingMoreGames = false;  // the player left for the store from it
    // The remembered instance, else the first live one in the loaded scene.
    static MoreGamesPopupHandler* Instance();
    // SetMoreGamesButton on every live popup.
    static void RefreshAll();

    rh::Ref<rh::UiLabel> _Cost;
    rh::Ref<rh::UiImage> _DownloadImg;
    rh::Ref<rh::SceneObject> DownloadButton;  // pressing it sends "MoreGamesOffer"

    void SetMoreGamesButton();
    void OpenGame();

    void onCreate() override;
    void onActivate() override;
    void onFirstFrame() override;
    void onButton(std::string_view name) override;
    std::string inspectJson() const override;

  private:
    static inline rh::Ref<MoreGamesPopupHandler> _instance;
};
