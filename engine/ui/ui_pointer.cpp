/*
 * Turns canvas points into press effects, clicks and carousel drags. The object tree is flattened
 * into draw order, and hit-testing walks that list backwards, so what is seen on top is what gets
 * pressed. A hit object then stands for the nearest button and the nearest active carousel above
 * it. A real pointer keeps its state between down, move and up, and the click is decided at up; a
 * press by name runs the same hit test, press effects and click in one call.
 */
#include "engine/ui/ui_pointer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/world.hpp"
#include "engine/ui/swipe_selector.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/widgets.hpp"

namespace rh {
namespace {

// Parents go in before their children, so children draw over them. An inactive or destroyed object
// takes its whole subtree out of the list.
void collect(SceneObject* obj, std::vector<SceneObject*>& out) {
    if (!obj->activeSelf() || obj->destroyed()) return;
    out.push_back(obj);
    for (SceneObject* c : obj->children()) collect(c, out);
}

bool isRaycastTarget(const SceneObject& obj) {
    if (auto* img = obj.get<UiImage>(); img && img->enabled() && img->raycastTarget) return true;
    if (auto* lbl = obj.get<UiLabel>(); lbl && lbl->enabled() && lbl->raycastTarget) return true;
    return false;
}

// The nearest object above (or at) obj whose opacity group lets the pointer through, or null.
const SceneObject* groupPassingPointer(const SceneObject& obj) {
    // The search doesn't stop at a group that blocks the pointer: a letting-through group further
    // up still wins.
    for (const SceneObject* o = &obj; o; o = o->parent())
        if (auto* g = o->get<UiOpacityGroup>(); g && g->enabled() && !g->blocksPointer) return o;
    return nullptr;
}

bool pointerBlockedByGroup(const SceneObject& obj) {
    return groupPassingPointer(obj) != nullptr;
}

void pointerEvent(SceneObject* obj, bool down) {
    // Press effects live on the hit object or on the button it belongs to.
    for (SceneObject* o = obj; o; o = o->parent()) {
        // Indexed, with the size read again at each step, so the loop follows a list that a
        // handler changes.
        for (std::size_t i = 0; i < o->components().size(); ++i) {
            Component& c = *o->components()[i];
            if (!c.isActive()) continue;
            down ? c.onPointerDown() : c.onPointerUp();
        }
        // The effects stop at the first button: a press on its label runs the label's components,
        // then the button's, but not those of the panel around it. Outside a button they go up to
        // the root.
        if (o->get<UiButton>()) break;
    }
}

}  // namespace

std::vector<SceneObject*> uiDrawOrder(const World& world) {
    std::vector<SceneObject*> roots;
    for (SceneObject* r : world.rootObjects())
        if (r->hasUi() && r->activeSelf()) roots.push_back(r);
    // A root without a canvas counts as order 0. The sort is stable, so equal orders keep the
    // world's order: roots with 5, none and 0 come out as none, 0, 5.
    std::stable_sort(roots.begin(), roots.end(), [](SceneObject* a, SceneObject* b) {
        auto order = [](SceneObject* o) {
            auto* c = o->get<UiCanvas>();
            return c ? c->sortOrder : 0;
        };
        return order(a) < order(b);
    });
    std::vector<SceneObject*> out;
    for (SceneObject* r : roots) collect(r, out);
    return out;
}

float uiAlpha(const SceneObject& obj) {
    float a = 1;
    for (const SceneObject* o = &obj; o; o = o->parent())
        if (auto* g = o->get<UiOpacityGroup>(); g && g->enabled()) a *= g->alpha;
    return a;
}

// The first target from the top that holds the point wins, button or not, so a plain picture over
// a button takes its press. Opacity plays no part; an object in a letting-through group is skipped
// and the search goes on beneath it.
SceneObject* uiHitTest(const World& world, Vec2 p) {
    auto order = uiDrawOrder(world);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SceneObject* o = *it;
        if (!o->hasUi() || !isRaycastTarget(*o) || pointerBlockedByGroup(*o)) continue;
        if (uiCanvasRect(*o).contains(p)) return o;
    }
    return nullptr;
}

UiButton* uiButtonOf(SceneObject* obj) {
    for (SceneObject* o = obj; o; o = o->parent())
        if (auto* b = o->get<UiButton>()) return b;
    return nullptr;
}

bool uiButtonInteractable(const UiButton& button) {
    if (!button.interactable || !button.isActive()) return false;
    for (const SceneObject* o = &button.object(); o; o = o->parent())
        if (auto* g = o->get<UiOpacityGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

PressResult pressButtonByName(World& world, std::string_view name) {
    std::vector<UiButton*> candidates;
    bool existsInactive = false;
    // Inactive buttons are gathered too, only to tell "inactive" from "no button" in the message.
    for (UiButton* b : world.findComponents<UiButton>(true)) {
        if (b->nameSent() != name) continue;
        if (b->object().activeInHierarchy() && b->enabled())
            candidates.push_back(b);
        else
            existsInactive = true;
    }
    if (candidates.empty()) {
        return {false, existsInactive ? "button '" + std::string(name) + "' is inactive"
                                      : "no button '" + std::string(name) + "' on screen"};
    }
    // Several buttons may send the same name: the first that passes the checks is pressed, and if
    // none does, the last one's reason is returned.
    std::string why;
    for (UiButton* b : candidates) {
        // A page on its way out lets the pointer through: say so, not what lies behind it.
        if (const SceneObject* page = groupPassingPointer(b->object())) {
            why = "button '" + std::string(name) +
                  "' is on a page that is not taking presses yet (" + page->path() + ")";
            continue;
        }
        Vec2 centre = uiCanvasRect(b->object()).centre();
        SceneObject* hit = uiHitTest(world, centre);
        // Only the centre is tested, so a button covered there is refused even if its edges show.
        if (uiButtonOf(hit) != b) {
            why = "button '" + std::string(name) + "' is covered by '" +
                  (hit ? hit->path() : std::string("nothing that takes the pointer")) + "'";
            continue;
        }
        if (!uiButtonInteractable(*b)) {
            why = "button '" + std::string(name) + "' is not interactable";
            continue;
        }
        // A press effect may destroy the hit object, so it is held by reference and tested before
        // the release.
        Ref<SceneObject> target(hit);
        pointerEvent(hit, true);
        if (target) pointerEvent(target.get(), false);
        b->click();
        return {true, {}};
    }
    return {false, why};
}

namespace {
SwipeSelector* carouselOf(SceneObject* obj) {
    for (SceneObject* o = obj; o; o = o->parent())
        if (auto* s = o->get<SwipeSelector>(); s && s->isActive()) return s;
    return nullptr;
}
}  // namespace

void UiPointer::down(World& world, Vec2 p) {
    SceneObject* hit = uiHitTest(world, p);
    pressed_ = Ref<SceneObject>(hit);
    downAt_ = p;
    dragged_ = false;
    drag_ = Ref<SwipeSelector>(carouselOf(hit));
    if (drag_) drag_->beginDrag(p);
    if (hit) pointerEvent(hit, true);
}

void UiPointer::wheel(World& world, Vec2 p, int notches) {
    if (drag_ || notches == 0) return;  // a drag in progress owns the carousel
    if (SwipeSelector* s = carouselOf(uiHitTest(world, p)))
        s->setCurrentValue(s->currentValue() + notches);
}

void UiPointer::move(World&, Vec2 p) {
    if (SwipeSelector* s = drag_.get()) {
        s->dragTo(p);
        // Once set, this lasts until the next down: with a swipe distance of 50, going from x 100
        // to 160 and back to 110 is still no click. Only sideways travel counts.
        if (std::fabs(p.x - downAt_.x) >= s->swipeDistance) dragged_ = true;
    }
}

void UiPointer::up(World& world, Vec2 p) {
    if (SwipeSelector* s = drag_.get()) {
        // Measured again because the release point may lie beyond the last move.
        if (std::fabs(p.x - downAt_.x) >= s->swipeDistance) dragged_ = true;
        s->endDrag(p);
    }
    drag_.reset();
    SceneObject* was = pressed_.get();
    // Cleared before any handler runs, so a second up without a down does nothing.
    pressed_.reset();
    if (!was) return;
    // Sent after a drag as well, so each press effect gets its release.
    pointerEvent(was, false);
    if (dragged_) return;
    SceneObject* hit = uiHitTest(world, p);
    UiButton* b = uiButtonOf(was);
    // Buttons are compared, not hit objects: pressing a button's label and releasing over its
    // picture is a click.
    if (b && uiButtonOf(hit) == b && uiButtonInteractable(*b)) b->click();
}

}  // namespace rh
