/*
 * Feeds the state of the UI elements, in draw order, into one FrameDigest and returns its value.
 * Placement and opacity go in first for each element, then the fields of whichever image, polyline
 * and label it has.
 */
#include "platform/gl/ui_digest.hpp"

#include "engine/scene/world.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "engine/ui/widgets.hpp"
#include "platform/gl/frame_digest.hpp"

namespace rh {

std::uint64_t uiDigest(const World& world) {
    FrameDigest d;
    for (const SceneObject* obj : uiDrawOrder(world)) {
        const auto* image = obj->get<UiImage>();
        const auto* label = obj->get<UiLabel>();
        const auto* line = obj->get<UiPolyline>();
        // Elements with none of the three are left out before anything is added, so a change to a
        // bare container counts only through the elements it moves or fades.
        if (!image && !label && !line) continue;
        d.add(obj);
        const CanvasRect r = uiCanvasRect(*obj);
        d.add(r.min);
        d.add(r.max);
        d.add(uiScale(*obj));
        const Quat q = obj->worldRotation();
        d.add(q.w);
        d.add(q.x);
        d.add(q.y);
        d.add(q.z);
        d.add(uiAlpha(*obj));
        if (image) {
            d.add(image->enabled());
            d.add(image->sprite);
            d.add(image->colour);
            // Only the picture's pointer is added, so pixels changed behind the same pointer do
            // not alter the digest.
            d.add(image->picture.get());
            d.add(image->fill);
            d.add(image->fillAmount);
            d.add(image->slice.left);
            d.add(image->slice.top);
            d.add(image->slice.right);
            d.add(image->slice.bottom);
            d.add(image->slicePixelSize);
        }
        if (line) {
            d.add(line->enabled());
            // The count goes in ahead of the points, marking where they end and the next fields
            // begin.
            d.add(line->points.size());
            for (Vec2 p : line->points) d.add(p);
            d.add(line->width);
            d.add(line->colour);
        }
        if (label) {
            d.add(label->enabled());
            d.add(label->text);
            d.add(label->colour);
            d.add(label->fontSize);
            d.add(label->align);
            d.add(label->bold);
            d.add(label->shadow);
        }
    }
    return d.value();
}

}  // namespace rh
