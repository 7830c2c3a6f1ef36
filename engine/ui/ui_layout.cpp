/*
 * Works out where UI elements lie on the canvas by walking up their parents, in canvas units.
 * Nothing is cached: each query reads the current shapes and the world's screen size again, so a
 * change of size takes effect at the next call. The screen size and pixel scale live in one
 * UiScreen per world, created by the first setter that stores something; until then the getters
 * answer with the defaults.
 */
#include "engine/ui/ui_layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

namespace rh {
namespace {

struct UiScreen {
    Vec2 size = kReferenceCanvasSize;
    float pixelScale = 1;
};

UiScreen& screenOf(World& world) {
    UiScreen* s = world.service<UiScreen>();
    return s ? *s : world.ownService(std::make_shared<UiScreen>());
}

// The UI parent an element of shape `s` lays out in; null for roots and screen-space elements.
const SceneObject* uiParent(const SceneObject& obj, const UiShape& s) {
    // Ends the walk up the parents, so a screen-space element takes neither size, position nor
    // scale from the object it hangs under.
    if (s.screenSpace) return nullptr;
    SceneObject* p = obj.parent();
    return (p && p->hasUi()) ? p : nullptr;
}

const SceneObject* uiParent(const SceneObject& obj) {
    return obj.hasUi() ? uiParent(obj, uiShape(obj)) : nullptr;
}

// The size of the rectangle an element without a UI parent lays out in.
Vec2 outerSize(const SceneObject& obj, const UiShape& s) {
    return s.screenSpace ? uiScreenSize(obj.world()) : uiReferenceSize(obj.world());
}

}  // namespace

Vec2 uiScreenSize(const World& world) {
    const UiScreen* s = world.service<UiScreen>();
    return s ? s->size : kReferenceCanvasSize;
}

void setUiScreenSize(World& world, Vec2 canvasUnits) {
    // The floor of 1 keeps a window with no area from giving zero or negative sizes.
    screenOf(world).size = {std::max(canvasUnits.x, 1.f), std::max(canvasUnits.y, 1.f)};
}

float uiPixelScale(const World& world) {
    const UiScreen* s = world.service<UiScreen>();
    return s ? s->pixelScale : 1;
}

void setUiPixelScale(World& world, float pixelsPerUnit) {
    if (pixelsPerUnit > 0) screenOf(world).pixelScale = pixelsPerUnit;
}

Vec2 uiPictureFit(Vec2 pixels, Vec2 box, float pixelsPerUnit) {
    if (pixels.x <= 0 || pixels.y <= 0) return box;
    // Caps the enlargement: 200 x 100 pixels in a 300 x 300 box at a cap of 0.5 give 100 x 50,
    // although the box has room for more.
    const float most = 1 / std::max(pixelsPerUnit, kLayoutPixelScale);
    const float scale = std::min({box.x / pixels.x, box.y / pixels.y, most});
    return {std::round(pixels.x * scale), std::round(pixels.y * scale)};
}

bool uiTall(const World& world) {
    const Vec2 s = uiScreenSize(world);
    // A square screen counts as wide.
    return s.y > s.x;
}

Vec2 uiReferenceSize(const World& world) {
    return uiTall(world) ? kTallReferenceCanvasSize : kReferenceCanvasSize;
}

UiShape uiShape(const SceneObject& obj) {
    const UiRect* r = obj.uiRect();
    return r ? r->shape(r->tall && uiTall(obj.world())) : UiShape{};
}

Vec2 uiSize(const SceneObject& obj) {
    if (!obj.hasUi()) return {};
    const UiShape s = uiShape(obj);
    const SceneObject* p = uiParent(obj, s);
    Vec2 parentSize = p ? uiSize(*p) : outerSize(obj, s);
    // Anchors that are apart add their share of the parent: 0 to 1 in a parent 400 wide with size
    // -20 gives 380. Equal anchors leave the size alone.
    return {(s.anchorMax.x - s.anchorMin.x) * parentSize.x + s.size.x,
            (s.anchorMax.y - s.anchorMin.y) * parentSize.y + s.size.y};
}

Vec2 uiAnchorReference(const SceneObject& obj) {
    if (!obj.hasUi()) return {};
    const UiShape s = uiShape(obj);
    const SceneObject* p = uiParent(obj, s);
    Vec2 parentSize = p ? uiSize(*p) : outerSize(obj, s);
    Vec2 parentPivot = p ? uiShape(*p).pivot : Vec2{0.5f, 0.5f};
    // The parent's lower left corner measured from its pivot. For a parent 400 wide with pivot 0.5
    // this is -200, so anchors 0 to 1 with an own pivot of 1 give -200 + 400 = 200, before the
    // shift.
    Vec2 parentMin{-parentPivot.x * parentSize.x, -parentPivot.y * parentSize.y};
    Vec2 a{lerp(s.anchorMin.x, s.anchorMax.x, s.pivot.x),
           lerp(s.anchorMin.y, s.anchorMax.y, s.pivot.y)};
    return {parentMin.x + a.x * parentSize.x + s.shift.x,
            parentMin.y + a.y * parentSize.y + s.shift.y};
}

Vec2 uiScale(const SceneObject& obj) {
    Vec3 s = obj.localScale();
    Vec2 out{s.x, s.y};
    if (const SceneObject* p = uiParent(obj)) {
        Vec2 ps = uiScale(*p);
        out = {out.x * ps.x, out.y * ps.y};
    }
    return out;
}

Vec2 uiPivotOnCanvas(const SceneObject& obj) {
    Vec3 lp = obj.localPosition();
    Vec2 local{lp.x, lp.y};
    const SceneObject* p = uiParent(obj);
    if (!p) return local;
    Vec2 ps = uiScale(*p);
    Vec2 origin = uiPivotOnCanvas(*p);
    // The parent's scale stretches the offset, while the element's own scale does not move its
    // pivot: a parent at 100 with scale 2 and a local x of 30 give 160.
    return {origin.x + local.x * ps.x, origin.y + local.y * ps.y};
}

CanvasRect uiCanvasRect(const SceneObject& obj) {
    if (!obj.hasUi()) return {};
    const Vec2 ownPivot = uiShape(obj).pivot;
    Vec2 size = uiSize(obj);
    Vec2 s = uiScale(obj);
    Vec2 pivot = uiPivotOnCanvas(obj);
    // The pivot stays put while the size is scaled around it. With the pivot at 0, a pivot
    // fraction of 0.25, width 200 and scale -1, mn.x is 50 and mx.x is -150, which the swap below
    // turns into -150 to 50.
    Vec2 mn{pivot.x - ownPivot.x * size.x * s.x, pivot.y - ownPivot.y * size.y * s.y};
    Vec2 mx{mn.x + size.x * s.x, mn.y + size.y * s.y};
    // A negative scale mirrors the rectangle; keep min <= max.
    if (mn.x > mx.x) std::swap(mn.x, mx.x);
    if (mn.y > mx.y) std::swap(mn.y, mx.y);
    return {mn, mx};
}

}  // namespace rh
