/*
 * Rebuilds the list of pressable buttons from the world on every move, so focus steps through what
 * is on screen now, not a stored order. The focused button passes the same test again before it is
 * outlined or activated, and is dropped when it fails.
 */
#include "platform/input/focus_navigator.hpp"

#include <algorithm>

#include "engine/scene/world.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/widgets.hpp"

namespace rh {
namespace {

bool reachable(const World& world, UiButton& b) {
    if (!uiButtonInteractable(b) || !b.object().hasUi()) return false;
    if (uiAlpha(b.object()) <= 0.01f) return false;
    // A button covered at its centre by something else is left out, even if its edges show.
    return uiButtonOf(uiHitTest(world, uiCanvasRect(b.object()).centre())) == &b;
}

}  // namespace

void FocusNavigator::focusable(const World& world, std::vector<UiButton*>& out) {
    out.clear();
    for (SceneObject* o : uiDrawOrder(world))
        if (auto* b = o->get<UiButton>(); b && reachable(world, *b)) out.push_back(b);
}

bool FocusNavigator::move(World& world, int step) {
    focusable(world, scratch_);
    if (scratch_.empty()) {
        focus_.reset();
        return false;
    }
    const auto n = static_cast<long>(scratch_.size());
    auto it = std::find(scratch_.begin(), scratch_.end(), focus_.get());
    // With three buttons, -1 from index 0 gives (-1 % 3 + 3) % 3 = 2; n is added because a C++
    // remainder keeps its sign.
    long next;
    if (it == scratch_.end())
        next = step > 0 ? 0 : n - 1;
    else
        next = (((it - scratch_.begin()) + step) % n + n) % n;
    focus_ = Ref<UiButton>(scratch_[static_cast<std::size_t>(next)]);
    return true;
}

bool FocusNavigator::activate(World& world) {
    SceneObject* target = focused(world);
    if (!target) return false;
    Vec2 centre = uiCanvasRect(*target).centre();
    pointer_.down(world, centre);
    pointer_.up(world, centre);
    return true;
}

SceneObject* FocusNavigator::focused(const World& world) {
    UiButton* b = focus_.get();
    if (b && reachable(world, *b)) return &b->object();
    focus_.reset();
    return nullptr;
}

}  // namespace rh
