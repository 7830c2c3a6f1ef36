#include "scenes/loading_page_scene.hpp"

#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "game/frontend/loading_page.hpp"
#include "game/localisation/observers.hpp"

namespace {

rh::SceneObject& stretched(rh::World& world, const char* name, rh::SceneObject* parent) {
    auto& o = world.createUiObject(name, parent);
    o.ui().anchorMin = {0, 0};
    o.ui().anchorMax = {1, 1};
    o.ui().size = {0, 0};
    return o;
}

}  // namespace

void buildLoadingPageScene(rh::World& world) {
    auto& canvas = stretched(world, "LoadingCanvas", nullptr);
    canvas.add<rh::UiCanvas>();
    auto& bg = stretched(world, "Background", &canvas).add<rh::UiImage>();
    bg.colour = {0.1f, 0.13f, 0.17f, 1};
    bg.raycastTarget = false;

    auto& frame = world.createUiObject("ProgressFrame", &canvas);
    frame.ui().anchoredPosition = {0, -180};
    frame.ui().size = {720, 36};
    auto& frameImage = frame.add<rh::UiImage>();
    frameImage.colour = {0.2f, 0.24f, 0.3f, 1};
    frameImage.raycastTarget = false;
    auto& barObject = stretched(world, "ProgressBar", &frame);
    auto& bar = barObject.add<rh::UiImage>();
    bar.colour = {0.95f, 0.62f, 0.16f, 1};
    bar.fill = rh::UiImage::Fill::Horizontal;
    bar.fillAmount = 0;
    bar.raycastTarget = false;

    auto& percent = world.createUiObject("PercentText", &canvas);
    percent.ui().anchoredPosition = {0, -240};
    percent.ui().size = {300, 50};
    auto& percentLabel = percent.add<rh::UiLabel>();
    percentLabel.text = "0 %";
    percentLabel.fontSize = 32;

    auto& loading = world.createUiObject("LoadingText", &canvas);
    loading.ui().anchoredPosition = {0, -120};
    loading.ui().size = {400, 60};
    auto& loadingLabel = loading.add<rh::UiLabel>();
    localize(loadingLabel, "LOADING");
    loadingLabel.fontSize = 44;

    auto& page = canvas.add<LoadingPage>();
    page._ProgressBarSlider = rh::Ref<rh::UiImage>(&bar);
    page.txt_Loading1 = rh::Ref<rh::UiLabel>(&percentLabel);
    page.txt_Loading = rh::Ref<rh::UiLabel>(&loadingLabel);
}
