#include "scenes/loading_page_scene.hpp"

#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "game/frontend/loading_page.hpp"
#include "game/frontend/turning_glyph.hpp"
#include "scenes/ui_kit.hpp"

void buildLoadingPageScene(rh::World& world) {
    using namespace ui;
    Kit kit(world);
    rh::SceneObject& canvas = kit.stretched("LoadingCanvas", nullptr);
    canvas.add<rh::UiCanvas>();
    // Opaque over the whole window: it stands in for the clear.
    kit.image(kit.screen("Background", &canvas), kWhite, "backdrop").cover = true;
    kit.icon(canvas, "logo", {0, 90}, 220, kWhite, "Logo");

    // "Loading" with its dots growing to the right of a word that stays put.
    rh::UiLabel& loading = kit.text(canvas, "LoadingText", "LOADING", kHeadingSize, {100, -80},
                                    {400, 56}, kText, rh::UiLabel::Align::Left);
    loading.bold = true;
    loading.shadow = true;

    // The bar, and beside it a ring that turns from the first frame: the page is working while
    // the bar still waits for the load to begin.
    constexpr float barWidth = 560, ring = 44, gap = 20;
    constexpr float barX = -(ring + gap) / 2, ringX = barX + barWidth / 2 + gap + ring / 2;
    rh::SceneObject& frame = kit.box("ProgressFrame", canvas, {barX, -150}, {barWidth, 40});
    kit.tall(frame, kCentre, {barX, -150}, {barWidth - 80, 40});
    kit.sliced(frame, "pill", kPanel);
    rh::SceneObject& barObject = kit.stretched("ProgressBar", &frame);
    barObject.ui().size = {-10, -10};
    rh::UiImage& bar = kit.sliced(barObject, "pill", kOrange);
    bar.fill = rh::UiImage::Fill::Horizontal;
    bar.fillAmount = 0;
    kit.sliced(kit.stretched("Rim", &frame), "pill_frame", {1, 1, 1, 0.18f});
    rh::UiImage& spinner = kit.icon(canvas, "spinner", {ringX, -150}, ring, kGold, "Spinner");
    kit.tall(spinner.object(), kCentre, {ringX - 40, -150});
    spinner.object().add<TurningGlyph>();

    rh::UiLabel& percent =
        kit.label(canvas, "PercentText", "0 %", kBodySize, {barX, -204}, {300, 44}, kTextMuted);

    auto& page = canvas.add<LoadingPage>();
    page._ProgressBarSlider = rh::Ref<rh::UiImage>(&bar);
    page.txt_Loading1 = rh::Ref<rh::UiLabel>(&percent);
    page.txt_Loading = rh::Ref<rh::UiLabel>(&loading);
}
