/*
 * Turns a truck's dimensions (TruckData) and styling (TruckLook) into meshes for the tractor, its
 * trailer and one wheel of each. buildTruckMeshes first works out the heights (Frame) and the
 * load's extent (Cargo), then passes them with a MeshBuilder to the part functions, which only
 * append shapes and keep no state of their own. Tractor parts are placed in the truck's local
 * frame and trailer parts in the trailer's, with x across, y up and +z forward. Details are thin
 * boxes sunk slightly into a larger one and standing a few centimetres proud, because faces in the
 * same plane would flicker.
 */
#include "game/gameplay/truck_model.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh_builder.hpp"

namespace {

using rh::MeshBuilder;
using rh::Quat;
using rh::Vec3;
using rh::VertexColour;
using namespace rh::content;

// Colours that stay the same whatever the look; paint, trim, frame and rims come from TruckLook.
constexpr VertexColour kGlass{54, 70, 84, 255};
constexpr VertexColour kRubber{26, 26, 28, 255};
constexpr VertexColour kHeadlight{255, 246, 206, 255};
constexpr VertexColour kAmber{244, 150, 30, 255};
constexpr VertexColour kTailLight{200, 30, 26, 255};
constexpr VertexColour kDark{40, 42, 46, 255};
constexpr VertexColour kWood{214, 186, 140, 255};
constexpr VertexColour kWhiteReflector{236, 236, 232, 255};
constexpr VertexColour kReversing{236, 238, 240, 255};
constexpr VertexColour kPlate{238, 206, 60, 255};
constexpr VertexColour kSteel{168, 172, 178, 255};

VertexColour vc(const rh::Colour& c) {
    return rh::toVertexColour(c);
}

// A cylinder along z centred at `centre`.
void cylinderZ(MeshBuilder& b, Vec3 centre, float radius, float length, int segments,
               VertexColour c) {
    // The builder's cylinder runs up y from its base point, so the frame is turned 90 degrees
    // about x and the base set back by half the length to centre it. The frame must be popped
    // again, or later shapes would be placed inside it.
    b.pushFrame(centre, Quat::axisAngle({1, 0, 0}, 90));
    b.cylinder({0, -length / 2, 0}, radius, radius, length, segments, c);
    b.popFrame();
}

// The box between two corners.
void span(MeshBuilder& b, Vec3 lo, Vec3 hi, VertexColour c) {
    b.box((lo + hi) * 0.5f, hi - lo, c);
}

// The truck and the trailer each get their own Frame, in their own local space. `wheelY` is the
// wheel centre with the suspension settled, and `ground` is one `radius` below it.
struct Frame {  // heights and ends of a vehicle body, from its data
    float wheelY, ground, radius;
};

// The back of the cab, truck-local z.
float cabRear(const TruckData& t, const TruckLook& l) {
    const float L = t.chassisSize.z;
    // noseLength and cabLength are fractions of the chassis length, and the nose counts only for
    // the Nose style. With L = 6, noseLength 0.2 and cabLength 0.3, a Nose cab ends at 3 - 1.2 -
    // 1.8 = 0, any other at 3 - 1.8 = 1.2. buildTruckMeshes uses the same value to keep the load
    // off the cab, so the two cannot drift apart.
    const float nose = l.cab == CabStyle::Nose ? l.noseLength * L : 0;
    return L / 2 - nose - l.cabLength * L;
}

void cab(MeshBuilder& b, const TruckData& t, const TruckLook& l, const Frame& f) {
    const float L = t.chassisSize.z, W = t.chassisSize.x, H = t.chassisSize.y;
    const float front = L / 2;
    const float nose = l.cab == CabStyle::Nose ? l.noseLength * L : 0;
    const float cabFront = front - nose, back = cabRear(t, l);
    // The floor lies below the top of the chassis rails (0.25 against 0.4 of a radius above the
    // wheel centre), so cab and rails overlap with no gap. The roof is measured from the ground
    // instead, so cabHeight sets the height above the road in units of the chassis height.
    const float floor = f.wheelY + f.radius * 0.25f;
    const float roof = f.ground + l.cabHeight * H;
    const float height = roof - floor;
    // How far the roof's front edge sits behind the foot of the cab's front; a flat cab leans
    // less.
    const float slope = height * (l.cab == CabStyle::Flat ? 0.12f : 0.2f);
    const float hw = W / 2;
    const VertexColour body = vc(l.body), trim = vc(l.trim);

    // The cab: upright at the back, its windscreen leaning back.
    b.block({Vec3{-hw, floor, back}, Vec3{hw, floor, back}, Vec3{hw, floor, cabFront},
             Vec3{-hw, floor, cabFront}, Vec3{-hw, roof, back}, Vec3{hw, roof, back},
             Vec3{hw, roof, cabFront - slope}, Vec3{-hw, roof, cabFront - slope}},
            body);
    // The glass covers 55% to 92% of the cab's height: for a cab 2 m high, from 1.1 to 1.84 m
    // above its floor.
    const float glassLow = floor + height * 0.55f, glassHigh = roof - height * 0.08f;
    // The z of the leaning front at height y, plus 0.03 to stand proud of it. With height 2 and
    // slope 0.4, halfway up gives cabFront - 0.2 + 0.03.
    auto frontAt = [&](float y) { return cabFront - slope * (y - floor) / height + 0.03f; };
    // Windscreen: a thin slab on the leaning front.
    const float gw = hw - 0.12f;
    // The slab is 0.04 thick and its outer face 0.03 proud, so its inner face ends 0.01 inside the
    // cab and leaves no slit. Both ends follow frontAt, which keeps it parallel to the lean.
    b.block(
        {Vec3{-gw, glassLow, frontAt(glassLow) - 0.04f},
         Vec3{gw, glassLow, frontAt(glassLow) - 0.04f}, Vec3{gw, glassLow, frontAt(glassLow)},
         Vec3{-gw, glassLow, frontAt(glassLow)}, Vec3{-gw, glassHigh, frontAt(glassHigh) - 0.04f},
         Vec3{gw, glassHigh, frontAt(glassHigh) - 0.04f}, Vec3{gw, glassHigh, frontAt(glassHigh)},
         Vec3{-gw, glassHigh, frontAt(glassHigh)}},
        kGlass);
    // Side windows over the doors; a small one on a sleeper's berth.
    const float cabLen = cabFront - back;
    // With a sleeper the door window takes the front 60% of the cab, leaving the rear for the
    // berth's own window; without one it runs back to 15% from the cab's rear.
    const float doorRear = l.sleeper ? cabFront - cabLen * 0.6f : back + cabLen * 0.15f;
    // Taken at the top of the glass, where the front leans furthest back, so the upright window
    // edge stays on the cab's side over its full height.
    const float doorFront = frontAt(glassHigh) - 0.15f;
    // Each pane is centred 0.01 outside the cab's side and is 0.04 thick, so it shows 0.03 proud
    // and is sunk 0.01.
    for (float x : {-hw - 0.01f, hw + 0.01f}) {
        span(b, {x - 0.02f, glassLow, doorRear}, {x + 0.02f, glassHigh, doorFront}, kGlass);
        if (l.sleeper)
            span(b, {x - 0.02f, glassLow + height * 0.1f, back + cabLen * 0.12f},
                 {x + 0.02f, glassLow + height * 0.25f, back + cabLen * 0.3f}, kGlass);
        // The door's line and a step under it.
        span(b, {x - 0.015f, floor + 0.05f, doorRear - 0.04f}, {x + 0.015f, glassLow, doorRear},
             rh::shade(body, -0.35f));
        span(b, {x - 0.12f, floor - 0.35f, doorRear + 0.1f}, {x + 0.12f, floor - 0.25f, doorFront},
             kDark);
    }
    // Mirrors on arms at the front corners.
    for (float side : {-1.f, 1.f}) {
        span(b, {side * hw, glassLow, cabFront - 0.5f},
             {side * (hw + 0.25f), glassLow + 0.05f, cabFront - 0.45f}, kDark);
        span(b, {side * (hw + 0.2f), glassLow - 0.1f, cabFront - 0.52f},
             {side * (hw + 0.3f), glassLow + 0.45f, cabFront - 0.42f}, kDark);
    }
    // The fairing and the marker lights share the roof, so a cab has one or the other. The fairing
    // is a wedge: its base reaches almost to the roof's front edge, while its top ends 0.6 from
    // the cab's back.
    if (l.fairing) {
        const float top = roof + height * 0.32f;
        b.block({Vec3{-hw * 0.92f, roof, back + 0.1f}, Vec3{hw * 0.92f, roof, back + 0.1f},
                 Vec3{hw * 0.92f, roof, cabFront - slope - 0.1f},
                 Vec3{-hw * 0.92f, roof, cabFront - slope - 0.1f},
                 Vec3{-hw * 0.92f, top, back + 0.1f}, Vec3{hw * 0.92f, top, back + 0.1f},
                 Vec3{hw * 0.92f, top, back + 0.6f}, Vec3{-hw * 0.92f, top, back + 0.6f}},
                body);
    } else {
        // Marker lights along the roof's front edge.
        for (float x : {-hw * 0.5f, 0.f, hw * 0.5f})
            span(b, {x - 0.1f, roof, cabFront - slope - 0.12f},
                 {x + 0.1f, roof + 0.08f, cabFront - slope - 0.02f}, kAmber);
    }

    // Bonnet, grille, bumper and lights at the front.
    float grilleLow = f.wheelY + 0.2f, grilleHigh = glassLow - height * 0.12f;
    // The same lean as in frontAt, without the 0.03 offset, taken at the grille's top edge.
    float face = cabFront - slope * (grilleHigh - floor) / height;
    // A nose moves the grille to the front of the bonnet, so grilleHigh and face are replaced
    // here, before the grille is drawn from them.
    if (l.cab == CabStyle::Nose) {
        const float hoodTop = floor + height * 0.42f;
        b.block({Vec3{-hw * 0.86f, floor, cabFront}, Vec3{hw * 0.86f, floor, cabFront},
                 Vec3{hw * 0.86f, floor, front}, Vec3{-hw * 0.86f, floor, front},
                 Vec3{-hw * 0.86f, hoodTop, cabFront}, Vec3{hw * 0.86f, hoodTop, cabFront},
                 Vec3{hw * 0.8f, hoodTop - 0.12f, front - 0.12f},
                 Vec3{-hw * 0.8f, hoodTop - 0.12f, front - 0.12f}},
                body);
        // Front wings over the steered wheels.
        for (float side : {-1.f, 1.f})
            span(b, {side * hw * 0.86f, f.wheelY + f.radius * 0.9f, front - nose * 0.95f},
                 {side * (hw + 0.05f), f.wheelY + f.radius * 1.1f, front - 0.05f}, body);
        grilleHigh = hoodTop - 0.18f;
        face = front;
    }
    span(b, {-hw * 0.55f, grilleLow, face - 0.05f}, {hw * 0.55f, grilleHigh, face + 0.04f}, trim);
    // Four slats at fifths of the grille's height, leaving its top and bottom edges free: a grille
    // from 0 to 1 gets them at 0.2, 0.4, 0.6 and 0.8.
    for (int i = 1; i < 5; ++i) {
        const float y = grilleLow + (grilleHigh - grilleLow) * static_cast<float>(i) / 5;
        span(b, {-hw * 0.5f, y - 0.025f, face + 0.04f}, {hw * 0.5f, y + 0.025f, face + 0.06f},
             kDark);
    }
    // The bumper is centred on the wheel's height and hangs on the chassis front, not the cab's,
    // so it is right with or without a nose. The lights below rest 0.04 above its top edge.
    const float bumperLow = f.wheelY - f.radius * 0.3f, bumperHigh = f.wheelY + f.radius * 0.3f;
    span(b, {-hw - 0.04f, bumperLow, front - 0.1f}, {hw + 0.04f, bumperHigh, front + 0.22f}, trim);
    for (float side : {-1.f, 1.f}) {
        const float x = side * (hw - 0.32f);
        span(b, {x - 0.24f, bumperHigh + 0.04f, front - 0.05f},
             {x + 0.24f, bumperHigh + 0.28f, front + 0.06f}, kHeadlight);
        span(b, {x - 0.08f + side * 0.3f, bumperHigh + 0.06f, front - 0.05f},
             {x + 0.08f + side * 0.3f, bumperHigh + 0.2f, front + 0.06f}, kAmber);
    }

    // Exhaust stacks behind the cab, capped.
    for (int i = 0; i < l.stacks; ++i) {
        // The first stack stands on the +x side and the next on the -x side; there are only these
        // two places. A stack's cap reaches 0.26 behind the cab, which the 0.35 allowance in
        // buildTruckMeshes covers.
        const float x = (i == 0 ? 1.f : -1.f) * (hw - 0.14f);
        b.cylinder({x, floor, back - 0.16f}, 0.09f, 0.09f, roof + 0.55f - floor, 8, trim);
        b.cylinder({x, roof + 0.55f, back - 0.16f}, 0.1f, 0.1f, 0.06f, 8, kDark);
    }
}

void chassis(MeshBuilder& b, const TruckData& t, const TruckLook& l, const Frame& f) {
    const float L = t.chassisSize.z, W = t.chassisSize.x;
    const VertexColour frame = vc(l.frame), trim = vc(l.trim);
    // These rail heights also set the fifth wheel, which lies on railHigh, and the tail lights on
    // the rail ends.
    const float railLow = f.wheelY - 0.05f, railHigh = f.wheelY + f.radius * 0.4f;
    for (float x : {-W * 0.3f, W * 0.3f})
        span(b, {x - 0.1f, railLow, -L / 2}, {x + 0.1f, railHigh, L / 2 - 0.15f}, frame);
    // The fifth wheel the trailer rides on.
    const float hz = t.trailer.hitch.z;
    span(b, {-W * 0.32f, railHigh, hz - 0.6f}, {W * 0.32f, railHigh + 0.14f, hz + 0.6f}, kDark);
    // Fenders over the wheels behind the cab, and mud flaps behind the last axle.
    float rearmost = L, frontmostRear = -L;
    // Both extremes start a full chassis length out, beyond the body's ends, so the first wheel
    // replaces them. With r = 0.5, a steered axle at z = 2 and driven ones at -1 and -2.2,
    // rearmost becomes -2.2 and frontmostRear -1.
    for (const WheelData& w : t.wheels) rearmost = std::min(rearmost, w.connection.z);
    for (const WheelData& w : t.wheels) {
        // Steered wheels get no fender here; a Nose cab draws its own wings over them.
        if (w.steer) continue;
        frontmostRear = std::max(frontmostRear, w.connection.z);
        const float x = w.connection.x, hw = t.wheelWidth / 2 + 0.08f;
        span(b, {x - hw, f.wheelY + f.radius + 0.06f, w.connection.z - f.radius * 1.1f},
             {x + hw, f.wheelY + f.radius + 0.14f, w.connection.z + f.radius * 1.1f}, frame);
    }
    // The flaps hang just behind the last tyre, as wide as a tyre and set flush with the chassis
    // side.
    for (float side : {-1.f, 1.f}) {
        const float x = side * (W / 2 - t.wheelWidth / 2);
        span(b, {x - t.wheelWidth / 2, f.ground + 0.2f, rearmost - f.radius - 0.18f},
             {x + t.wheelWidth / 2, f.wheelY + f.radius * 0.6f, rearmost - f.radius - 0.14f},
             kRubber);
        span(b, {side * W * 0.3f - 0.12f, railLow, -L / 2 - 0.04f},
             {side * W * 0.3f + 0.12f, railHigh, -L / 2 + 0.02f}, kTailLight);
    }
    // Fuel tanks between the front and rear wheels, when there is room.
    float steerRear = L;
    for (const WheelData& w : t.wheels)
        if (w.steer) steerRear = std::min(steerRear, w.connection.z);
    // Free length between the tyres, not the axles. With the steered axle at 2, the first driven
    // one at -1 and a radius of 0.5, it is 1.5 - (-0.5) = 2, so the tanks are min(1.6, 1.7) = 1.6
    // long and centred at z = 0.5. At 1 m or less there are none.
    const float gap = (steerRear - f.radius) - (frontmostRear + f.radius);
    if (gap > 1.0f) {
        const float len = std::min(1.6f, gap - 0.3f);
        const float z = (steerRear - f.radius + frontmostRear + f.radius) / 2;
        for (float side : {-1.f, 1.f})
            cylinderZ(b, {side * (W / 2 - 0.3f), f.wheelY + 0.05f, z}, 0.28f, len, 10, trim);
    }
}

// Where a trailer's load sits, in the trailer's frame: the body reaches forward over the
// tractor's frame (as far as it can without touching the cab when the trailer swings).
struct Cargo {
    // `hw` is half the width; `deck` is the height the load stands on and `top` its upper limit.
    // The underframe hangs below `deck`, and the bodies are built up from it between `back` and
    // `front`.
    float back, front, hw, deck, top;
    float length() const { return front - back; }
    float mid() const { return (front + back) / 2; }
};

// Common underframe of the trailers: rails, landing legs, rear bumper and lights.
void trailerFrame(MeshBuilder& b, const TruckData& t, const TruckLook& l, const Frame& f,
                  const Cargo& c) {
    const VertexColour frame = vc(l.frame);
    const float w = c.hw * 2;
    for (float x : {-w * 0.3f, w * 0.3f})
        span(b, {x - 0.09f, c.deck - 0.28f, c.back + 0.2f}, {x + 0.09f, c.deck, c.front - 0.3f},
             frame);
    // Measured from the load's front, so the legs move forward with it when the load reaches
    // further over the tractor. Their feet stop 0.17 above the ground, as legs raised for driving.
    const float legZ = c.front - 2.2f;
    for (float x : {-w * 0.34f, w * 0.34f}) {
        span(b, {x - 0.07f, f.ground + 0.25f, legZ - 0.07f},
             {x + 0.07f, c.deck - 0.28f, legZ + 0.07f}, frame);
        span(b, {x - 0.15f, f.ground + 0.17f, legZ - 0.15f},
             {x + 0.15f, f.ground + 0.25f, legZ + 0.15f}, frame);
    }
    // The rear: an under-run bar in the truck's colour with reflectors, its struts, light
    // clusters (stop, indicator, reversing) on a dark housing, and the number plate.
    const float barLow = f.wheelY - 0.08f, barHigh = f.wheelY + 0.12f;
    span(b, {-w * 0.46f, barLow, c.back - 0.06f}, {w * 0.46f, barHigh, c.back + 0.12f}, vc(l.body));
    // Six strips, red and white in turn from the -x end. Each cell is 0.84 / 6 = 0.14 of the width
    // and loses 0.03 at either end: on a 2.4 m trailer, a 0.276 m strip in a 0.336 m cell.
    for (int i = 0; i < 6; ++i) {
        const float x0 = -w * 0.42f + w * 0.84f * static_cast<float>(i) / 6;
        span(b, {x0 + 0.03f, barLow + 0.05f, c.back - 0.08f},
             {x0 + w * 0.14f - 0.03f, barHigh - 0.05f, c.back - 0.05f},
             i % 2 ? kWhiteReflector : kTailLight);
    }
    for (float x : {-w * 0.4f, w * 0.4f})
        span(b, {x - 0.05f, barHigh, c.back + 0.02f}, {x + 0.05f, c.deck - 0.24f, c.back + 0.14f},
             frame);
    span(b, {-w * 0.48f, c.deck - 0.3f, c.back - 0.03f}, {w * 0.48f, c.deck, c.back + 0.2f}, kDark);
    for (float side : {-1.f, 1.f}) {
        const float outer = side * (w * 0.48f - 0.05f);
        // `from` and `to` are distances inward from the cluster's outer edge. Mirroring swaps
        // which of them has the smaller x, so min and max put the corners back in order. On a 2.4
        // m trailer the outer edge is at 1.102 and the innermost lamp ends at 0.522, clear of the
        // plate's backing at 0.3.
        auto lamp = [&](float from, float to, VertexColour colour) {
            span(b,
                 {std::min(outer - side * from, outer - side * to), c.deck - 0.25f, c.back - 0.07f},
                 {std::max(outer - side * from, outer - side * to), c.deck - 0.05f, c.back - 0.02f},
                 colour);
        };
        lamp(0, 0.26f, kTailLight);
        lamp(0.3f, 0.44f, kAmber);
        lamp(0.48f, 0.58f, kReversing);
    }
    // The backing stands 0.02 behind the lamp housing and the plate 0.02 behind the backing, so
    // each layer stays visible.
    span(b, {-0.3f, c.deck - 0.29f, c.back - 0.05f}, {0.3f, c.deck - 0.03f, c.back - 0.02f}, kDark);
    span(b, {-0.26f, c.deck - 0.26f, c.back - 0.07f}, {0.26f, c.deck - 0.06f, c.back - 0.04f},
         kPlate);
    // Starting from the opposite ends of the load, lo becomes the rearmost axle and hi the
    // foremost. One fender then covers them all: axles at -3 and -4.2 with radius 0.5 give a
    // fender from -4.85 to -2.35.
    float lo = c.front, hi = c.back;
    for (const WheelData& wheel : t.trailer.wheels) {
        lo = std::min(lo, wheel.connection.z);
        hi = std::max(hi, wheel.connection.z);
    }
    for (float side : {-1.f, 1.f}) {
        // Mud flaps behind the last axle, fenders over the trailer's wheels.
        const float x = side * (t.trailer.size.x / 2 - t.trailer.wheelWidth / 2);
        span(b, {x - t.trailer.wheelWidth / 2, f.ground + 0.15f, lo - f.radius - 0.2f},
             {x + t.trailer.wheelWidth / 2, c.deck - 0.3f, lo - f.radius - 0.15f}, kRubber);
        span(b,
             {x - t.trailer.wheelWidth / 2 - 0.06f, f.wheelY + f.radius + 0.05f,
              lo - f.radius - 0.15f},
             {x + t.trailer.wheelWidth / 2 + 0.06f, f.wheelY + f.radius + 0.12f,
              hi + f.radius + 0.15f},
             frame);
    }
}

// The back of a box body: a frame in the truck's colour round two doors (their seam, hinges,
// locking bars and handles), the side stripe carried across them, reflective tape along the sill
// and marker lights along the top.
void rearDoors(MeshBuilder& b, const TruckLook& l, const Cargo& c, float stripeY) {
    const VertexColour paint = vc(l.body), door = rh::shade(vc(l.trailerBody), -0.05f);
    // The rear faces -z, so a larger offset subtracted from `rear` is nearer the viewer. The
    // layers depend on that order: door 0.03, stripe 0.045, frame and seam 0.05, hinges and tape
    // 0.07, locking bars 0.08, handles 0.11. Two overlapping parts given the same offset would
    // flicker.
    const float rear = c.back, post = 0.16f, header = 0.24f, sill = 0.16f;
    span(b, {-c.hw - 0.02f, c.deck, rear - 0.05f}, {-c.hw + post, c.top, rear + 0.02f}, paint);
    span(b, {c.hw - post, c.deck, rear - 0.05f}, {c.hw + 0.02f, c.top, rear + 0.02f}, paint);
    span(b, {-c.hw, c.top - header, rear - 0.05f}, {c.hw, c.top + 0.02f, rear + 0.02f}, paint);
    span(b, {-c.hw, c.deck, rear - 0.05f}, {c.hw, c.deck + sill, rear + 0.02f}, paint);
    const float doorLow = c.deck + sill, doorHigh = c.top - header;
    span(b, {-c.hw + post, doorLow, rear - 0.03f}, {c.hw - post, doorHigh, rear}, door);
    span(b, {-0.035f, doorLow, rear - 0.05f}, {0.035f, doorHigh, rear - 0.02f}, kDark);
    // stripeY comes from boxBody and the height of 0.28 matches the side stripe there; change both
    // together or the band breaks at the corners.
    span(b, {-c.hw + post, stripeY, rear - 0.045f}, {c.hw - post, stripeY + 0.28f, rear - 0.025f},
         vc(l.trailerTrim));
    for (float x : {-c.hw + post, c.hw - post})
        for (float y : {doorLow + 0.35f, (doorLow + doorHigh) / 2, doorHigh - 0.35f})
            span(b, {x - 0.07f, y - 0.09f, rear - 0.07f}, {x + 0.07f, y + 0.09f, rear - 0.02f},
                 kDark);
    for (float x : {-c.hw * 0.62f, -c.hw * 0.22f, c.hw * 0.22f, c.hw * 0.62f}) {
        span(b, {x - 0.035f, doorLow + 0.12f, rear - 0.08f},
             {x + 0.035f, doorHigh - 0.12f, rear - 0.04f}, kSteel);
        span(b, {x - 0.03f, doorLow + 0.9f, rear - 0.11f},
             {x + 0.15f, doorLow + 1.0f, rear - 0.06f}, kDark);
    }
    const int tape = 8;
    // Eight cells across the full width, red and white in turn, each trimmed by 0.02 at both ends;
    // with hw = 1.2 a cell is 0.3 wide and its strip 0.26.
    for (int i = 0; i < tape; ++i) {
        const float x0 = -c.hw + 2 * c.hw * static_cast<float>(i) / tape;
        span(b, {x0 + 0.02f, c.deck + 0.04f, rear - 0.07f},
             {x0 + 2 * c.hw / tape - 0.02f, c.deck + sill - 0.04f, rear - 0.05f},
             i % 2 ? kWhiteReflector : kTailLight);
    }
    // Squaring x tests the distance from the middle on either side: the inner pair gives 0.04 and
    // is amber, the outer pair, at 0.9 when hw = 1.2, gives 0.81 and is red.
    for (float x : {-c.hw + 0.3f, -0.2f, 0.2f, c.hw - 0.3f})
        span(b, {x - 0.07f, c.top - header + 0.06f, rear - 0.08f},
             {x + 0.07f, c.top - 0.06f, rear - 0.05f}, x * x > 0.1f ? kTailLight : kAmber);
}

void boxBody(MeshBuilder& b, const TruckLook& l, const Cargo& c, bool cooled) {
    const VertexColour body = vc(l.trailerBody), stripe = vc(l.trailerTrim);
    span(b, {-c.hw, c.deck, c.back}, {c.hw, c.top, c.front}, body);
    // Ribs along the sides, a stripe and the roof's rim.
    const VertexColour rib = rh::shade(body, -0.12f);
    // Number of gaps between ribs, so the loop draws one rib more. A 12 m body gives 9 gaps and 10
    // ribs, 11.9 / 9 = 1.32 m apart. The minimum of 2 also keeps the division below from dividing
    // by zero.
    const int ribs = std::max(2, static_cast<int>(c.length() / 1.3f));
    for (int i = 0; i <= ribs; ++i) {
        const float z = c.back + 0.05f + (c.length() - 0.1f) * static_cast<float>(i) / ribs;
        // Each rib is a slab right through the body, so one box shows on both sides. It stands
        // 0.03 out, and the stripe 0.04, which lets the stripe run over the ribs.
        span(b, {-c.hw - 0.03f, c.deck, z - 0.04f}, {c.hw + 0.03f, c.top, z + 0.04f}, rib);
    }
    const float stripeY = c.deck + (c.top - c.deck) * 0.22f;
    span(b, {-c.hw - 0.04f, stripeY, c.back + 0.1f},
         {c.hw + 0.04f, stripeY + 0.28f, c.front - 0.1f}, stripe);
    span(b, {-c.hw - 0.03f, c.top - 0.08f, c.back}, {c.hw + 0.03f, c.top + 0.02f, c.front}, rib);
    // Roof bows, seen from the chase camera above.
    for (int i = 2; i < ribs; i += 2) {
        // Every second rib position without the two ends; 9 gaps give bows at 2, 4, 6 and 8. They
        // rise 0.04, above the 0.02 of the roof's rim.
        const float z = c.back + c.length() * static_cast<float>(i) / ribs;
        span(b, {-c.hw, c.top, z - 0.12f}, {c.hw, c.top + 0.04f, z + 0.12f}, rib);
    }
    rearDoors(b, l, c, stripeY);
    if (cooled) {
        // The cooling unit on the front face.
        span(b, {-c.hw * 0.8f, c.top - 1.25f, c.front},
             {c.hw * 0.8f, c.top - 0.15f, c.front + 0.45f}, {120, 124, 130, 255});
        // The slats end 0.48 ahead of the load, inside the 0.55 that buildTruckMeshes keeps free
        // when it extends the load towards the cab.
        for (int i = 0; i < 3; ++i) {
            const float y = c.top - 1.1f + 0.3f * static_cast<float>(i);
            span(b, {-c.hw * 0.7f, y, c.front + 0.45f}, {c.hw * 0.7f, y + 0.12f, c.front + 0.48f},
                 kDark);
        }
    }
}

void containerBody(MeshBuilder& b, const TruckLook& l, const Cargo& c) {
    const VertexColour body = vc(l.trailerBody), ridge = rh::shade(body, 0.1f);
    span(b, {-c.hw, c.deck, c.back + 0.1f}, {c.hw, c.top, c.front - 0.1f}, body);
    // Corrugated sides and corner posts.
    const int ridges = std::max(4, static_cast<int>(c.length() / 0.6f));
    for (int i = 0; i < ridges; ++i) {
        const float z =
            c.back + 0.3f + (c.length() - 0.6f) * (static_cast<float>(i) + 0.5f) / ridges;
        span(b, {-c.hw - 0.04f, c.deck + 0.12f, z - 0.12f},
             {c.hw + 0.04f, c.top - 0.12f, z + 0.12f}, ridge);
    }
    const VertexColour post = vc(l.trailerTrim);
    for (float x : {-c.hw, c.hw})
        for (float z : {c.back + 0.1f, c.front - 0.1f})
            span(b, {x - 0.08f, c.deck, z - 0.1f}, {x + 0.08f, c.top + 0.04f, z + 0.1f}, post);
    for (float y : {c.deck, c.top - 0.1f})
        span(b, {-c.hw - 0.05f, y, c.back + 0.05f}, {c.hw + 0.05f, y + 0.12f, c.front - 0.05f},
             post);
    // The doors at the back: their seam, and locking bars with handles.
    const float rear = c.back + 0.08f;
    span(b, {-0.03f, c.deck + 0.12f, rear - 0.03f}, {0.03f, c.top - 0.1f, rear}, kDark);
    for (float x : {-c.hw * 0.6f, -c.hw * 0.2f, c.hw * 0.2f, c.hw * 0.6f}) {
        span(b, {x - 0.04f, c.deck + 0.15f, rear - 0.07f}, {x + 0.04f, c.top - 0.15f, rear},
             kSteel);
        span(b, {x - 0.03f, c.deck + 1.0f, rear - 0.1f}, {x + 0.14f, c.deck + 1.1f, rear - 0.05f},
             kDark);
    }
}

void tankBody(MeshBuilder& b, const TruckLook& l, const Cargo& c) {
    // The tank must fit both the width and the height, so the smaller half wins: hw = 1.25 and a
    // height of 2.1 give 1.05 * 0.98 = 1.029. Its centre lies one radius above the deck, so it
    // rests on it.
    const float radius = std::min(c.hw, (c.top - c.deck) / 2) * 0.98f;
    const float y = c.deck + radius;
    // The 0.6 leaves 0.3 at each end: 0.24 for the narrower end cap and 0.06 for the ladder behind
    // the rear one, whose outer face then falls exactly on the load's back.
    const float len = c.length() - 0.6f, mid = c.mid();
    const VertexColour tank = vc(l.trailerBody), band = vc(l.trailerTrim);
    cylinderZ(b, {0, y, mid}, radius, len, 14, tank);
    for (float z : {mid - len / 2 - 0.12f, mid + len / 2 + 0.12f})
        cylinderZ(b, {0, y, z}, radius * 0.8f, 0.24f, 14, rh::shade(tank, -0.08f));
    // Bands at the middle and a third of the length to either side; the hatches below use the same
    // positions, so they line up.
    for (int i = 0; i < 3; ++i)
        cylinderZ(b, {0, y, mid - len / 3 + len / 3 * static_cast<float>(i)}, radius + 0.03f, 0.3f,
                  14, band);
    // Walkway and hatches on top, a ladder at the back.
    span(b, {-0.3f, y + radius - 0.02f, mid - len / 2 + 0.3f},
         {0.3f, y + radius + 0.06f, mid + len / 2 - 0.3f}, kDark);
    for (int i = 0; i < 3; ++i)
        b.cylinder({0, y + radius + 0.06f, mid - len / 3 + len / 3 * static_cast<float>(i)}, 0.3f,
                   0.3f, 0.12f, 8, tank);
    for (float x : {-0.25f, 0.25f})
        span(b, {x - 0.03f, c.deck, mid - len / 2 - 0.3f},
             {x + 0.03f, y + radius, mid - len / 2 - 0.24f}, kDark);
    for (int i = 0; i < 5; ++i)
        span(b, {-0.25f, c.deck + 0.3f + 0.35f * static_cast<float>(i), mid - len / 2 - 0.3f},
             {0.25f, c.deck + 0.34f + 0.35f * static_cast<float>(i), mid - len / 2 - 0.24f}, kDark);
    // The rear end ringed in the truck's colour, and the valve cabinet under it.
    cylinderZ(b, {0, y, mid - len / 2 + 0.1f}, radius + 0.04f, 0.2f, 14, vc(l.body));
    span(b, {-c.hw * 0.5f, c.deck - 0.02f, mid - len / 2 - 0.15f},
         {c.hw * 0.5f, c.deck + 0.45f, mid - len / 2 + 0.4f}, rh::shade(vc(l.frame), 0.15f));
    span(b, {-c.hw + 0.1f, c.deck - 0.05f, c.back + 0.2f},
         {c.hw - 0.1f, c.deck + 0.1f, c.front - 0.2f}, vc(l.frame));
}

void logBody(MeshBuilder& b, const TruckLook& l, const Cargo& c) {
    const VertexColour bed = vc(l.trailerBody), bark = vc(l.trailerTrim);
    span(b, {-c.hw, c.deck, c.back}, {c.hw, c.deck + 0.2f, c.front}, bed);
    // Stanchions holding the load.
    const int posts = std::max(2, static_cast<int>(c.length() / 2.2f));
    for (int i = 0; i <= posts; ++i) {
        const float z = c.back + 0.2f + (c.length() - 0.4f) * static_cast<float>(i) / posts;
        for (float x : {-c.hw + 0.06f, c.hw - 0.06f})
            span(b, {x - 0.06f, c.deck + 0.2f, z - 0.06f}, {x + 0.06f, c.top, z + 0.06f},
                 vc(l.frame));
    }
    // Logs stacked three, two, one; pale cut ends.
    const float r = std::min((c.hw * 2 - 0.3f) / 6, (c.top - c.deck - 0.2f) / 5.2f);
    const float len = c.length() - 0.5f;
    const int rows[3] = {3, 2, 1};
    int n = 0;
    for (int row = 0; row < 3; ++row) {
        // Rows rise by 1.72 radii, not 2, because each log lies in the dip between two below. With
        // 2.02 radii between neighbours the centres of touching logs are about 1.99 radii apart,
        // so no gap shows.
        const float y = c.deck + 0.2f + r + static_cast<float>(row) * r * 1.72f;
        for (int i = 0; i < rows[row]; ++i) {
            // Centres the row: offsets are -1, 0, 1 for three logs, -0.5 and 0.5 for two, 0 for
            // one. The division must be in floats, or the row of two would sit off centre.
            const float x = (static_cast<float>(i) - (rows[row] - 1) / 2.f) * r * 2.02f;
            // `n` counts logs across rows, so shift and shade vary in a cycle of three. The shift
            // is at most 0.15, and the logs are 0.25 short of the load at each end, so the cut
            // ends stay within it.
            const float z = c.mid() + 0.15f * static_cast<float>(n % 3 - 1);
            cylinderZ(b, {x, y, z}, r, len, 8, rh::shade(bark, 0.05f * static_cast<float>(n % 3)));
            for (float end : {z - len / 2 - 0.02f, z + len / 2 + 0.02f})
                cylinderZ(b, {x, y, end}, r * 0.82f, 0.05f, 8, kWood);
            ++n;
        }
    }
}

// Tyre, an eight-sided rim (so a turning wheel shows it) and the hub.
MeshBuilder wheelBuilder(float radius, float width, const rh::Colour& rims) {
    // Each part is narrower in radius but slightly wider than the one round it (rim by 0.02, hub
    // by 0.07), so it shows past the tyre's side. The wheel is built at the origin, so it can be
    // turned about its axle.
    MeshBuilder b;
    b.cylinderX({}, radius, width, 14, kRubber);
    b.cylinderX({}, radius * 0.62f, width + 0.02f, 8, vc(rims));
    b.cylinderX({}, radius * 0.22f, width + 0.07f, 6, rh::shade(vc(rims), -0.35f));
    return b;
}

}  // namespace

// Distance from a wheel's connection point down to its centre, taken as 80% of the spring's rest
// length: a rest length of 0.5 gives 0.4. The bodies are shaped round wheels at this height, so
// wheels drawn at another one would not fit their fenders.
float wheelDrop(const TruckData& truck) {
    return truck.suspension.restLength * 0.8f;
}

TruckMeshes buildTruckMeshes(const TruckData& t, const TruckLook& l) {
    TruckMeshes m;
    // The first wheel's height stands for all of them. Without wheels, the underside of the
    // chassis box takes the place of the connection point. A connection at -0.4, a drop of 0.4 and
    // a radius of 0.5 put the wheel centre at -0.8 and the ground at -1.3.
    const float truckWheelY =
        (t.wheels.empty() ? -t.chassisSize.y / 2 : t.wheels.front().connection.y) - wheelDrop(t);
    const Frame truckFrame{truckWheelY, truckWheelY - t.wheelRadius, t.wheelRadius};
    MeshBuilder body;
    chassis(body, t, l, truckFrame);
    cab(body, t, l, truckFrame);
    m.body = body.build();

    // Same rule for the trailer, in its own frame, with the truck's suspension setting the drop.
    const float trailerWheelY =
        (t.trailer.wheels.empty() ? -t.trailer.size.y / 2 : t.trailer.wheels.front().connection.y) -
        wheelDrop(t);
    const Frame trailerFrameData{trailerWheelY, trailerWheelY - t.trailer.wheelRadius,
                                 t.trailer.wheelRadius};
    // The 0.22 clears the fenders, whose tops are 0.12 above the tyres. The second limit keeps at
    // least 1 m between the deck and the load's top, even with large wheels under a low trailer.
    const float deck =
        std::min(trailerWheelY + t.trailer.wheelRadius + 0.22f, t.trailer.size.y / 2 - 1);
    // The load reaches forward to 0.9 m behind the cab, or less: swinging about the hitch, its
    // front corners must clear the back of the cab (and its stacks).
    const float hw = t.trailer.size.x / 2;
    // Distance from the hitch to the cab's rear, less 0.35 for the exhaust stacks.
    const float toCab = cabRear(t, l) - 0.35f - t.trailer.hitch.z;
    // A front corner swings on a circle of radius sqrt(reach² + hw²) about the hitch, which must
    // not exceed toCab. With hw = 1.25, toCab = 2 allows 1.56, so the straight gap decides with
    // 1.45; toCab = 1.6 allows 1.0, below 1.05, so the swing decides. The inner max avoids the
    // root of a negative number when toCab is less than hw.
    const float reach = std::min(toCab - 0.55f, std::sqrt(std::max(toCab * toCab - hw * hw, 0.f)));
    // Adding trailerHitch.z turns the reach, measured from the hitch, into trailer coordinates.
    // The load is never shorter than the trailer's own box, even where the reach ends behind its
    // front.
    const Cargo cargo{-t.trailer.size.z / 2,
                      std::max(t.trailer.size.z / 2, t.trailer.trailerHitch.z + reach), hw, deck,
                      t.trailer.size.y / 2};
    MeshBuilder trailer;
    trailerFrame(trailer, t, l, trailerFrameData, cargo);
    // The underframe is already in the builder, so a style without a case here would give a bare
    // trailer frame.
    switch (l.trailer) {
        case TrailerStyle::Box:
            boxBody(trailer, l, cargo, false);
            break;
        case TrailerStyle::Reefer:
            boxBody(trailer, l, cargo, true);
            break;
        case TrailerStyle::Container:
            containerBody(trailer, l, cargo);
            break;
        case TrailerStyle::Tanker:
            tankBody(trailer, l, cargo);
            break;
        case TrailerStyle::Logs:
            logBody(trailer, l, cargo);
            break;
    }
    m.trailer = trailer.build();
    // One mesh per wheel size, to be drawn at each wheel's position; truck and trailer differ in
    // radius and width but share the rim colour.
    m.wheel = wheelBuilder(t.wheelRadius, t.wheelWidth, l.rims).build();
    m.trailerWheel = wheelBuilder(t.trailer.wheelRadius, t.trailer.wheelWidth, l.rims).build();
    return m;
}
