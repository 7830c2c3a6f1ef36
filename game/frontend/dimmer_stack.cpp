#include "game/frontend/dimmer_stack.hpp"

#include <algorithm>

#include "engine/scene/scene_object.hpp"

void DimmerStack::add(rh::SceneObject& page, rh::UiOpacityGroup& fade, rh::UiImage& dimmer) {
    layers_.push_back({&page, &fade, &dimmer, dimmer.colour.a});
}

void DimmerStack::lateTick() {
    // From the top down: `above` is how dark the pages above already make the window; each
    // dimmer adds only what its own page would need on top of that to reach its own darkness.
    float above = 0;
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
        rh::UiImage* dimmer = it->dimmer.get();
        const rh::SceneObject* page = it->page.get();
        const rh::UiOpacityGroup* fade = it->fade.get();
        if (!dimmer || !page || !fade) continue;
        float alpha = it->alpha;
        if (page->activeInHierarchy() && fade->alpha > 0) {
            const float wanted = it->alpha * fade->alpha;  // this page's darkness alone
            const float added = above >= wanted ? 0 : 1 - (1 - wanted) / (1 - above);
            alpha = std::min(it->alpha, added / fade->alpha);
            above = 1 - (1 - above) * (1 - added);
        }
        if (dimmer->colour.a != alpha) dimmer->colour.a = alpha;
    }
}
