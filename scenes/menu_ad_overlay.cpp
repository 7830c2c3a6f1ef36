#include "scenes/menu_ad_overlay.hpp"

#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "game/remoteconfig/menu_ad_handler.hpp"

void buildMenuAdOverlay(rh::World& world) {
    rh::SceneObject& canvas = world.createUiObject("MenuAdCanvas");
    canvas.add<rh::UiCanvas>().sortOrder = 100;
    canvas.ui().anchorMin = {0, 0};
    canvas.ui().anchorMax = {1, 1};
    canvas.ui().size = {0, 0};

    rh::SceneObject& root = world.createUiObject("MenuAd", &canvas);
    root.ui().anchorMin = {0, 0};
    root.ui().anchorMax = {1, 1};
    root.ui().size = {0, 0};
    root.ui().screenSpace = true;  // the dimmer covers the whole window, any shape
    auto& dim = root.add<rh::UiImage>();
    dim.colour = {0.02f, 0.03f, 0.05f, 0.88f};  // takes every press meant for the title card

    // The picture (sized to its own shape by the handler) keeps the pages' margin from the
    // window's edges; the close button sits inside its corner.
    rh::SceneObject& picture = world.createUiObject("MenuAdPicture", &root);
    picture.ui().size = {1216, 656};
    auto& image = picture.add<rh::UiImage>();
    image.colour = {1, 1, 1, 1};

    rh::SceneObject& close = world.createUiObject("MenuAdClose", &picture);
    close.ui().anchorMin = close.ui().anchorMax = {1, 1};
    close.ui().anchoredPosition = {-16, -16};
    close.ui().pivot = {1, 1};
    close.ui().size = {64, 64};
    auto& backdrop = close.add<rh::UiImage>();  // keeps the cross readable on any picture
    backdrop.sprite = "circle";
    backdrop.colour = {0.05f, 0.07f, 0.1f, 0.75f};
    rh::SceneObject& cross = world.createUiObject("Cross", &close);
    cross.ui().size = {40, 40};
    auto& icon = cross.add<rh::UiImage>();
    icon.sprite = "close";
    icon.raycastTarget = false;

    auto& handler = root.add<MenuAdHandler>();
    handler.menuAdBg = &image;
    picture.add<rh::UiButton>().handler = rh::Ref<rh::Component>(&handler);
    close.add<rh::UiButton>().handler = rh::Ref<rh::Component>(&handler);
}
