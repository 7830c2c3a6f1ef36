// UI layout in reference units and pointer hit-testing, as the console's press uses it.
#include <gtest/gtest.h>

#include "engine/scene/world.hpp"
#include "engine/ui/swipe_selector.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "engine/ui/widgets.hpp"

using namespace rh;

namespace {

// Builds small widget trees in a bare world and checks where they land and which presses get
// through. A shared fixture holds the world, a root canvas and a recorder component that buttons
// report to, so a test reads the recorder to see which clicks arrived. Input goes in either by
// button name, which returns a message when refused, or as raw pointer events at canvas points.
// The carousel and tall window tests also step frames or resize the screen before reading
// positions again.
struct Screen : Component {
    std::vector<std::string> pressed;
    int downs = 0;
    void onButton(std::string_view name) override { pressed.emplace_back(name); }
};

// Sits on the button object itself, unlike the handler that receives onButton, so it shows that a
// press also reaches the target's own components.
struct PressEffect : Component {
    int downs = 0, ups = 0;
    void onPointerDown() override { ++downs; }
    void onPointerUp() override { ++ups; }
};

class UiTest : public ::testing::Test {
  protected:
    // The position is an offset from the parent's centre. The image gives the button an area to
    // hit; every click reports to the fixture's recorder under the object's name.
    SceneObject& makeButton(const std::string& name, SceneObject& parent, Vec2 pos, Vec2 size) {
        auto& b = world.createUiObject(name, &parent);
        b.ui().anchoredPosition = pos;
        b.ui().size = size;
        b.add<UiImage>();
        b.add<UiButton>().handler = Ref<Component>(&screen);
        return b;
    }
    // Declaration order matters: canvas is created from world and screen from canvas, so moving
    // either up would use a member before it is constructed.
    World world;
    SceneObject& canvas = world.createUiObject("Canvas");
    Screen& screen = canvas.add<Screen>();
};

TEST_F(UiTest, AnchorsPivotAndAnchoredPositionResolveOnTheReferenceCanvas) {
    canvas.ui().anchorMin = {0, 0};
    canvas.ui().anchorMax = {1, 1};
    canvas.ui().size = {0, 0};
    auto& corner = world.createUiObject("corner", &canvas);
    corner.ui().anchorMin = corner.ui().anchorMax = {1, 1};  // top right
    corner.ui().pivot = {1, 1};
    corner.ui().size = {200, 100};
    corner.ui().anchoredPosition = {-10, -20};
    // The canvas is 1280 by 720 with its origin in the centre, so the top right anchor is (640,
    // 360). The offset puts the pivot at (630, 340), and the size extends left and down from
    // there.
    CanvasRect r = uiCanvasRect(corner);
    EXPECT_FLOAT_EQ(r.max.x, 630);
    EXPECT_FLOAT_EQ(r.max.y, 340);
    EXPECT_FLOAT_EQ(r.min.x, 430);
    EXPECT_FLOAT_EQ(r.min.y, 240);

    auto& strip = world.createUiObject("strip", &corner);
    strip.ui().anchorMin = {0, 0};
    strip.ui().anchorMax = {1, 0};
    strip.ui().pivot = {0.5f, 0};
    // With anchors stretched along x, size is added to the parent's width: 200 - 20 = 180,
    // centred, gives 440 to 620. Along y the anchors coincide, so 10 is the plain height, up from
    // the parent's bottom at 240.
    strip.ui().size = {-20, 10};
    r = uiCanvasRect(strip);
    EXPECT_FLOAT_EQ(r.min.x, 440);
    EXPECT_FLOAT_EQ(r.max.x, 620);
    EXPECT_FLOAT_EQ(r.min.y, 240);
    EXPECT_FLOAT_EQ(r.max.y, 250);

    // The pivot stays at (630, 340) while the width halves to 100, so the left edge moves to 530
    // and the top does not move.
    corner.setLocalScale({0.5f, 0.5f, 1});  // scales about the pivot
    r = uiCanvasRect(corner);
    EXPECT_FLOAT_EQ(r.min.x, 530);
    EXPECT_FLOAT_EQ(r.max.y, 340);

    // Moving along x in local space moves the anchored position.
    corner.setLocalPosition({corner.localPosition().x - 100, corner.localPosition().y, 0});
    EXPECT_FLOAT_EQ(corner.ui().anchoredPosition.x, -110);
}

TEST_F(UiTest, PressHitsTheTopMostTargetAndExplainsWhyItDidNot) {
    auto& play = makeButton("Play", canvas, {0, 0}, {200, 80});
    auto& effect = play.add<PressEffect>();
    ASSERT_TRUE(pressButtonByName(world, "Play").pressed);
    EXPECT_EQ(screen.pressed, (std::vector<std::string>{"Play"}));
    EXPECT_EQ(effect.downs, 1);
    EXPECT_EQ(effect.ups, 1);

    // An image without a button is enough to block the press, since its 400 by 400 area covers the
    // centre of Play.
    auto& page = world.createUiObject("Popup", &canvas);  // drawn later: on top
    page.ui().size = {400, 400};
    page.add<UiImage>();
    PressResult r = pressButtonByName(world, "Play");
    EXPECT_FALSE(r.pressed);
    EXPECT_EQ(r.message, "button 'Play' is covered by 'Canvas/Popup'");

    page.setActive(false);
    play.get<UiButton>()->interactable = false;
    EXPECT_EQ(pressButtonByName(world, "Play").message, "button 'Play' is not interactable");
    play.get<UiButton>()->interactable = true;

    // The group is on the canvas, an ancestor of Play, so it refuses the press although the button
    // itself is interactable again.
    auto& group = canvas.add<UiOpacityGroup>();
    group.interactable = false;
    EXPECT_FALSE(pressButtonByName(world, "Play").pressed);
    group.interactable = true;
    group.blocksPointer = false;  // as a page on its way out
    EXPECT_EQ(pressButtonByName(world, "Play").message,
              "button 'Play' is on a page that is not taking presses yet (Canvas)");
    group.blocksPointer = true;

    play.setActive(false);
    EXPECT_EQ(pressButtonByName(world, "Play").message, "button 'Play' is inactive");
    EXPECT_EQ(pressButtonByName(world, "Nope").message, "no button 'Nope' on screen");
    // Only the very first press got through; none of the refused ones reached the handler.
    EXPECT_EQ(screen.pressed.size(), 1u);
}

TEST_F(UiTest, PointerClicksOnReleaseOverTheSameButton) {
    makeButton("A", canvas, {-200, 0}, {100, 100});
    makeButton("B", canvas, {200, 0}, {100, 100});
    UiPointer pointer;
    pointer.down(world, {-200, 0});
    pointer.up(world, {200, 0});  // dragged off: no click
    EXPECT_TRUE(screen.pressed.empty());
    // Press and release are at different points, but both lie within B (150 to 250 across), so it
    // counts as a click.
    pointer.down(world, {200, 10});
    pointer.up(world, {210, 0});
    EXPECT_EQ(screen.pressed, (std::vector<std::string>{"B"}));
}

TEST_F(UiTest, CanvasSortOrderDecidesWhatIsOnTop) {
    auto& low = makeButton("Low", canvas, {0, 0}, {100, 100});
    auto& overlay = world.createUiObject("Overlay");
    // Overlay is created after the first canvas, so creation order alone would put it on top; the
    // negative sort order has to outrank that.
    overlay.add<UiCanvas>().sortOrder = -1;  // drawn below the first canvas
    auto& img = world.createUiObject("Cover", &overlay);
    img.ui().size = {500, 500};
    img.add<UiImage>();
    EXPECT_TRUE(pressButtonByName(world, "Low").pressed);
    overlay.get<UiCanvas>()->sortOrder = 5;
    EXPECT_FALSE(pressButtonByName(world, "Low").pressed);
    EXPECT_EQ(uiHitTest(world, {0, 0}), &img);
    (void)low;
}

}  // namespace

namespace {

TEST_F(UiTest, APointerDragInACarouselMovesItAndIsNotAClick) {
    auto& carousel = world.createUiObject("Carousel", &canvas);
    carousel.ui().size = {1280, 300};
    carousel.add<UiImage>();
    auto& row = world.createUiObject("Row", &carousel);
    for (int i = 0; i < 3; ++i) {
        auto& entry = makeButton("Entry" + std::to_string(i), row, {300.f * i, 0}, {200, 200});
        (void)entry;
    }
    auto& selector = carousel.add<SwipeSelector>();
    selector.content = Ref<SceneObject>(&row);
    // Must match the 300 units between the entries laid out above, as the test supplies both.
    selector.spacing = 300;
    UiPointer pointer;
    pointer.down(world, {0, 0});
    pointer.move(world, {-150, 0});
    // 320 units is just over one spacing, so the row settles on entry 1. Entry0 may have travelled
    // along with the pointer, so a release over the same button must not be enough to make a
    // click.
    pointer.move(world, {-320, 0});
    pointer.up(world, {-320, 0});
    EXPECT_EQ(selector.currentValue(), 1);
    EXPECT_TRUE(screen.pressed.empty()) << "a drag is not a click";
    // One second of frames lets the row come to rest with Entry1 under x 0 before the tap.
    for (int i = 0; i < 60; ++i) world.frame(1.f / 60);
    pointer.down(world, {0, 0});
    pointer.up(world, {5, 0});
    EXPECT_EQ(screen.pressed, (std::vector<std::string>{"Entry1"})) << "a tap still clicks";

    // The wheel steps the carousel under the pointer, within its entries, and nothing elsewhere.
    pointer.wheel(world, {0, 0}, 1);
    EXPECT_EQ(selector.currentValue(), 2);
    // Already on the last entry, so five more steps are clamped at 2 instead of wrapping or
    // running past.
    pointer.wheel(world, {0, 0}, 5);
    EXPECT_EQ(selector.currentValue(), 2);
    // The carousel is 300 high, so its top edge is at y 150 and this point is above it.
    pointer.wheel(world, {0, 300}, -1);
    EXPECT_EQ(selector.currentValue(), 2) << "the wheel was outside the carousel";
    pointer.wheel(world, {0, 0}, -2);
    EXPECT_EQ(selector.currentValue(), 0);
}

// The arrows fade where the row ends, in both directions, and come back once there is more.
TEST_F(UiTest, ACarouselsArrowsFadeAtTheEndsOfItsRow) {
    auto& carousel = world.createUiObject("Carousel", &canvas);
    auto& row = world.createUiObject("Row", &carousel);
    for (int i = 0; i < 3; ++i) world.createUiObject("Entry" + std::to_string(i), &row);
    auto& prev = world.createUiObject(SwipeSelector::kPrevButton, &canvas);
    auto& next = world.createUiObject(SwipeSelector::kNextButton, &canvas);
    auto& selector = carousel.add<SwipeSelector>();
    selector.content = Ref<SceneObject>(&row);
    selector.prevArrow = Ref<SceneObject>(&prev);
    selector.nextArrow = Ref<SceneObject>(&next);
    // Steps one frame before reading, so the exact comparisons below need the fade to be complete
    // within that frame. The test adds no opacity groups to the arrows itself and relies on them
    // being present by then.
    auto alphas = [&] {
        world.frame(1.f / 60);
        return std::pair{prev.get<UiOpacityGroup>()->alpha, next.get<UiOpacityGroup>()->alpha};
    };
    const float end = selector.endArrowAlpha;
    EXPECT_EQ(alphas(), std::pair(end, 1.f));
    selector.next();
    EXPECT_EQ(alphas(), std::pair(1.f, 1.f));
    selector.next();
    EXPECT_EQ(alphas(), std::pair(1.f, end));
    // A step past the last entry leaves both the value and the arrows as they were.
    selector.next();
    EXPECT_EQ(selector.currentValue(), 2);
    EXPECT_EQ(alphas(), std::pair(1.f, end));
    selector.setCurrentValue(0, true);
    EXPECT_EQ(alphas(), std::pair(end, 1.f));
}

}  // namespace

TEST_F(UiTest, ATallWindowTakesTheTallShapeWhileAnimationsKeepTheirOffsets) {
    canvas.ui().anchorMin = {0, 0};
    canvas.ui().anchorMax = {1, 1};
    canvas.ui().size = {0, 0};
    auto& bar = world.createUiObject("bar", &canvas);
    bar.ui().anchorMin = bar.ui().anchorMax = {1, 0.5f};  // wide: at the right edge
    bar.ui().size = {200, 60};
    bar.ui().anchoredPosition = {-150, 0};
    UiShape& tall = bar.ui().tallShape();
    tall.anchorMin = tall.anchorMax = {0.5f, 0};  // tall: at the bottom, wider
    tall.size = {600, 80};
    // The shift is added to the shared anchored position: -150 + 150 = 0 across and 0 + 100 up,
    // measured from the bottom centre anchor.
    tall.shift = {150, 100};  // rests at the bottom centre, 100 up

    EXPECT_FLOAT_EQ(uiCanvasRect(bar).centre().x, 640 - 150);
    setUiScreenSize(world, {720, 1280});
    ASSERT_TRUE(uiTall(world));
    EXPECT_EQ(uiReferenceSize(world).x, 720);
    CanvasRect r = uiCanvasRect(bar);
    EXPECT_FLOAT_EQ(r.centre().x, 0);
    // The tall canvas is 1280 high, so its bottom edge is at -640.
    EXPECT_FLOAT_EQ(r.centre().y, -640 + 100);
    EXPECT_FLOAT_EQ(r.extent().x, 600);
    // A slide moves the shared anchored position: the same offset in either shape.
    Vec3 p = bar.localPosition();
    bar.setLocalPosition({p.x + 40, p.y, p.z});
    EXPECT_FLOAT_EQ(uiCanvasRect(bar).centre().x, 40);
    // Back in the wide shape the 40 unit slide is still there, because it was stored in the
    // anchored position and not in the tall shape: 640 - 150 + 40 = 530.
    setUiScreenSize(world, kReferenceCanvasSize);
    EXPECT_FLOAT_EQ(uiCanvasRect(bar).centre().x, 640 - 150 + 40);
}
