#include "engine/ui/ui_layout_check.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/world.hpp"
#include "engine/ui/swipe_selector.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "engine/ui/widgets.hpp"

namespace rh {
namespace {

constexpr float kSlack = 1.5f;       // canvas units: edges are snapped to whole pixels
constexpr float kSeen = 0.02f;       // opacity below which an element cannot be seen
constexpr float kCoverAlpha = 0.3f;  // a window-sized picture at least this opaque covers
constexpr float kHidingAlpha = 0.5f;
// A cover at least this opaque puts what lies under it out of the way; under a lighter dimmer
// the page beneath still shows, so a popup's panel must not cut it in half.
constexpr float kHeavyCover = 0.85f;

struct Element {
    const SceneObject* object;
    CanvasRect rect;
    int layer;      // how many covers were drawn before it (an index into Layers::covers)
    bool picture;   // an image (a label or a line otherwise)
    float opacity;  // of what it draws
    bool onPurpose;
    const SceneObject* carousel;
};

bool markedOnPurpose(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p->uiRect() && p->uiRect()->overlapsOnPurpose) return true;
    return false;
}

const SceneObject* carouselOf(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (p->get<SwipeSelector>()) return p;
    return nullptr;
}

bool isAncestor(const SceneObject* a, const SceneObject* of) {
    for (const SceneObject* p = of->parent(); p; p = p->parent())
        if (p == a) return true;
    return false;
}

bool contains(const CanvasRect& outer, const CanvasRect& inner) {
    return inner.min.x >= outer.min.x - kSlack && inner.max.x <= outer.max.x + kSlack &&
           inner.min.y >= outer.min.y - kSlack && inner.max.y <= outer.max.y + kSlack;
}

bool overlaps(const CanvasRect& a, const CanvasRect& b) {
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > kSlack &&
           std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > kSlack;
}

std::string describe(const CanvasRect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)-(%.0f, %.0f)", r.min.x, r.min.y, r.max.x, r.max.y);
    return buf;
}

std::string name(const Element& e) {
    return "'" + e.object->path() + "' " + describe(e.rect);
}

struct Layers {
    std::vector<Element> elements;  // in draw order
    std::vector<float> covers;      // the opacity of each cover, in draw order
    // A heavy cover lies between elements of layers a <= b.
    bool heavyBetween(int a, int b) const {
        for (int k = a; k < b; ++k)
            if (covers[static_cast<std::size_t>(k)] >= kHeavyCover) return true;
        return false;
    }
    // What lies in `layer` is under a heavy cover drawn later: out of the way, not judged.
    bool putAway(int layer) const { return heavyBetween(layer, static_cast<int>(covers.size())); }
};

// The drawn elements in draw order, each with the number of covers drawn before it.
Layers visibleElements(const World& world, const UiLayoutCheckInput& input,
                       const CanvasRect& window) {
    Layers out;
    for (SceneObject* o : uiDrawOrder(world)) {
        const float alpha = uiAlpha(*o);
        const auto* image = o->get<UiImage>();
        const auto* label = o->get<UiLabel>();
        const auto* line = o->get<UiPolyline>();
        float opacity = 0;
        bool picture = false;
        if (image && image->enabled() && image->colour.a * alpha >= kSeen) {
            opacity = image->colour.a * alpha;
            picture = true;
        } else if (label && label->enabled() && !label->text.empty() &&
                   label->colour.a * alpha >= kSeen) {
            opacity = label->colour.a * alpha;
        } else if (line && line->enabled() && line->colour.a * alpha >= kSeen) {
            opacity = line->colour.a * alpha;
        } else {
            continue;
        }
        CanvasRect r = uiCanvasRect(*o);
        if (!picture && label && label->enabled())
            if (auto it = input.drawnText.find(o); it != input.drawnText.end()) r = it->second.rect;
        if (r.extent().x <= kSlack || r.extent().y <= kSlack || !overlaps(r, window)) continue;
        const bool cover = picture && opacity >= kCoverAlpha && contains(r, window) &&
                           r.min.x <= window.min.x + kSlack && r.max.x >= window.max.x - kSlack;
        if (cover) {
            out.covers.push_back(opacity);
            continue;
        }
        out.elements.push_back({o, r, static_cast<int>(out.covers.size()), picture, opacity,
                                markedOnPurpose(*o), carouselOf(*o)});
    }
    return out;
}

// The fault of an element at the window's edge, or an empty text.
std::string edgeFault(const Element& e, const CanvasRect& window) {
    if (e.carousel) return {};
    if (!contains(window, e.rect))
        return name(e) + " is cut by the window's edge " + describe(window);
    if (!e.object->get<UiButton>()) return {};
    const float gap = std::min({e.rect.min.x - window.min.x, window.max.x - e.rect.max.x,
                                e.rect.min.y - window.min.y, window.max.y - e.rect.max.y});
    if (gap >= kEdgeClearance - kSlack) return {};
    return name(e) + " is " + std::to_string(static_cast<int>(std::lround(gap))) +
           " units from the window's edge";
}

// The fault of `b` drawn over `a` (drawn earlier), or an empty text.
std::string pairFault(const Layers& layers, const Element& a, const Element& b) {
    if (a.onPurpose || b.onPurpose) return {};
    if (a.carousel && a.carousel == b.carousel) return {};  // entries scroll past one another
    if (!overlaps(a.rect, b.rect)) return {};
    if (isAncestor(a.object, b.object) || isAncestor(b.object, a.object)) return {};
    if (contains(a.rect, b.rect)) return {};  // drawn on top of what lies under it
    const bool opaquePicture = b.picture && b.opacity >= kHidingAlpha;
    if (a.layer != b.layer) {
        // Under a dimmer a popup may hide what is beneath whole, but never cut a text in half:
        // the part left in view reads as a broken word.
        if (layers.heavyBetween(a.layer, b.layer) || !opaquePicture || contains(b.rect, a.rect) ||
            !a.object->get<UiLabel>())
            return {};
        return name(b) + " cuts " + name(a) + ", which lies beneath a light dimmer";
    }
    if (contains(b.rect, a.rect)) return opaquePicture ? name(b) + " hides " + name(a) : "";
    return name(b) + (b.picture ? " cuts " : " overlaps ") + name(a);
}

// Whether a fault was already given for `a` (or what it belongs to) against `b` (or the same).
bool alreadyGiven(const std::vector<std::pair<const SceneObject*, const SceneObject*>>& given,
                  const SceneObject* a, const SceneObject* b) {
    for (auto [x, y] : given)
        if ((x == a || isAncestor(x, a)) && (y == b || (y && b && isAncestor(y, b)))) return true;
    return false;
}

bool inTextRow(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p->get<UiTextGroup>() || p->get<UiButton>()) return true;
    return false;
}

void textFaults(const SceneObject& o, const UiDrawnText& t, std::vector<std::string>& faults) {
    const UiLabel& label = *o.get<UiLabel>();
    const CanvasRect box = uiCanvasRect(o);
    const std::string who = "'" + o.path() + "' \"" + label.text + "\"";
    if (!contains(box, t.rect))
        faults.push_back(who + " leaves its box " + describe(box) + " (drawn " + describe(t.rect) +
                         ")");
    const float share = label.fontSize > 0 ? t.size / label.fontSize : 1;
    if (share < kSmallestTextShare)
        faults.push_back(who + " is set at " + std::to_string(std::lround(share * 100)) +
                         "% of its size: its box is too small for it");
    if (t.lines > 1 && label.text.find('\n') == std::string::npos && inTextRow(o))
        faults.push_back(who + " wraps onto " + std::to_string(t.lines) + " lines");
}

}  // namespace

std::vector<std::string> uiLayoutFaults(const World& world, const UiLayoutCheckInput& input) {
    const Vec2 half = uiScreenSize(world) * 0.5f;
    const CanvasRect window{{-half.x, -half.y}, {half.x, half.y}};
    const Layers layers = visibleElements(world, input, window);
    const std::vector<Element>& elements = layers.elements;
    std::vector<std::string> faults;
    // One fault per pair of composites: a button cut in half is one fault, not one per part.
    std::vector<std::pair<const SceneObject*, const SceneObject*>> given;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        if (layers.putAway(e.layer)) continue;
        if (std::string f = edgeFault(e, window);
            !f.empty() && !alreadyGiven(given, e.object, nullptr)) {
            given.emplace_back(e.object, nullptr);
            faults.push_back(std::move(f));
        }
        if (!e.picture && e.object->get<UiLabel>())
            if (auto it = input.drawnText.find(e.object); it != input.drawnText.end())
                textFaults(*e.object, it->second, faults);
        for (std::size_t j = i + 1; j < elements.size(); ++j) {
            const Element& b = elements[j];
            std::string f = pairFault(layers, e, b);
            if (f.empty() || alreadyGiven(given, e.object, b.object)) continue;
            given.emplace_back(e.object, b.object);
            faults.push_back(std::move(f));
        }
    }
    return faults;
}

}  // namespace rh
