/*
 * Runs a dropdown by building its list anew at each opening and destroying it at each closing. The
 * box's button and the row buttons send their names to onButton(), which either toggles the list
 * or hands an index to pick(). open() builds the list and then installs a press filter on the
 * world's input; close() undoes both, and deactivation and destruction go through it too. The
 * filter only sets backPressed_, and the next tick() does the closing.
 */
#include "engine/ui/dropdown.hpp"

#include <algorithm>

#include "engine/core/json.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/ui_layout.hpp"

namespace rh {
namespace {

// The dimmer behind an open list: a press on it (anywhere outside the list) closes the list.
class DropdownOutside : public Component {
  public:
    RH_COMPONENT(DropdownOutside)
    Ref<UiDropdown> owner;
    void onPointerDown() override {
        if (UiDropdown* d = owner.get()) d->close();
    }
};

// Anchors at the parent's two corners with a size of 0 give exactly the parent's size; with a null
// parent the element fills the reference canvas.
SceneObject& stretched(World& world, const std::string& name, SceneObject* parent) {
    SceneObject& o = world.createUiObject(name, parent);
    o.ui().anchorMin = {0, 0};
    o.ui().anchorMax = {1, 1};
    o.ui().size = {0, 0};
    return o;
}

UiImage& plainImage(SceneObject& o, Colour colour, bool raycast) {
    auto& img = o.add<UiImage>();
    img.colour = colour;
    img.raycastTarget = raycast;
    return img;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The length test must come first: std::equal is given only the start of b and would read past
    // its end if b were shorter. Bytes outside A to Z and a to z, such as those of UTF-8 umlauts,
    // must match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

constexpr float kPadding = 6;  // around the rows of the list, canvas units
constexpr float kRowGap = 4;

}  // namespace

std::string UiDropdown::captionValue() const {
    // options is public and may have shrunk since value_ was stored, so the index is clamped again
    // here.
    return options.empty() ? std::string() : options[static_cast<std::size_t>(clamped(value_))];
}

int UiDropdown::indexOf(std::string_view text) const {
    for (std::size_t i = 0; i < options.size(); ++i)
        if (sameIgnoringCase(options[i], text)) return static_cast<int>(i);
    return -1;
}

int UiDropdown::clamped(int value) const {
    // With no options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. With 3 options, 7 becomes 2 and -1 becomes 0.
    if (options.empty()) return 0;
    return std::clamp(value, 0, static_cast<int>(options.size()) - 1);
}

void UiDropdown::setValueWithoutNotify(int value) {
    value_ = clamped(value);
    refreshShownValue();
}

void UiDropdown::setValue(int value) {
    const int before = value_;
    setValueWithoutNotify(value);
    // Compares clamped values: with 3 options and value 2, setValue(9) raises nothing. The caption
    // is already up to date when subscribers run.
    if (value_ != before) valueChanged.raise(value_);
}

void UiDropdown::refreshShownValue() {
    // When the options have shrunk, the value can change here without valueChanged being raised.
    value_ = clamped(value_);
    if (UiLabel* caption = captionText.get()) caption->text = captionValue();
}

std::string UiDropdown::optionButtonName(int index) const {
    if (index < 0 || index >= static_cast<int>(options.size())) return {};
    const auto i = static_cast<std::size_t>(index);
    return object().name() + ":" + (i < optionNames.size() ? optionNames[i] : options[i]);
}

void UiDropdown::onCreate() {
    UiButton* button = object().get<UiButton>();
    if (!button) button = &object().add<UiButton>();
    if (!button->handler) button->handler = Ref<Component>(this);
    if (!captionText) {
        UiLabel* label = object().getInChildren<UiLabel>(true);
        if (!label) label = &stretched(world(), "Caption", &object()).add<UiLabel>();
        captionText = Ref<UiLabel>(label);
    }
    refreshShownValue();
}

void UiDropdown::open() {
    if (isOpen() || options.empty() || !isActive()) return;
    buildList();
    Ref<UiDropdown> self(this);
    // The filter must not call close() itself, since that clears the very filter that is running;
    // it leaves a flag for tick() instead. self is tested before backPressed_ is touched because
    // the dropdown may be gone by then.
    world().input().setPressFilter([this, self](Key key) {
        if (key != Key::Back || !self) return false;
        backPressed_ = true;
        return true;
    });
    filterSet_ = true;
}

void UiDropdown::close() {
    if (SceneObject* list = list_.get()) world().destroy(*list);
    list_.reset();
    backPressed_ = false;
    // Cleared only if open() set it, so closing a dropdown that is not open leaves another user's
    // press filter in place.
    if (filterSet_) world().input().clearPressFilter();
    filterSet_ = false;
}

void UiDropdown::pick(int index) {
    // Closing first means that subscribers to valueChanged find the list closed and may open it
    // again.
    close();
    setValue(index);
}

void UiDropdown::tick() {
    if (!backPressed_) return;
    backPressed_ = false;
    close();
}

void UiDropdown::onDeactivate() {
    close();
}

void UiDropdown::onDestroy() {
    close();
}

void UiDropdown::onButton(std::string_view name) {
    if (UiButton* own = object().get<UiButton>(); own && name == own->nameSent()) {
        isOpen() ? close() : open();
        return;
    }
    // Names are matched whether or not the list is open, so one sent while it is closed still
    // picks. If two options share a name, the first wins.
    for (std::size_t i = 0; i < options.size(); ++i)
        if (name == optionButtonName(static_cast<int>(i))) {
            pick(static_cast<int>(i));
            return;
        }
}

// The list's top centre next to `box`: below it when it fits on a reference canvas `canvasHeight`
// high, else above it, else as high as it can go.
static Vec2 listPlace(const CanvasRect& box, float height, float canvasHeight) {
    // Canvas y runs upwards from the centre. For a canvas 1000 high, a box from -300 to -236 and a
    // list 300 high, the list would reach -600 below the box, past -500, so its top goes to -236 +
    // 300 = 64.
    const float bottom = -canvasHeight * 0.5f, top = canvasHeight * 0.5f;
    float panelTop = box.min.y;
    if (panelTop - height < bottom) panelTop = box.max.y + height <= top ? box.max.y + height : top;
    return {box.centre().x, panelTop};
}

void UiDropdown::buildList() {
    World& w = world();
    const CanvasRect box = uiCanvasRect(object());
    const float width = box.extent().x;
    const float height = static_cast<float>(options.size()) * optionHeight + 2 * kPadding;
    // The box's place in the other orientation's layout, so that the list keeps to the box when
    // the window turns between wide and tall while it is open.
    const Vec2 screen = uiScreenSize(w);
    const bool tall = uiTall(w);
    // The screen size is shared by the whole world, so it is swapped only for this one measurement
    // and put back at once. box is a value already measured and does not change with it.
    setUiScreenSize(w, tall ? kReferenceCanvasSize : kTallReferenceCanvasSize);
    const CanvasRect otherBox = uiCanvasRect(object());
    setUiScreenSize(w, screen);
    const CanvasRect& wideBox = tall ? otherBox : box;
    const CanvasRect& tallBox = tall ? box : otherBox;

    SceneObject& root = stretched(w, object().name() + "List", nullptr);
    root.add<UiCanvas>().sortOrder = kListSortOrder;
    SceneObject& dimmer = stretched(w, "Dimmer", &root);
    dimmer.ui().screenSpace = true;  // over the whole window, whatever its shape
    plainImage(dimmer, dimColour, true);
    dimmer.add<DropdownOutside>().owner = Ref<UiDropdown>(this);

    SceneObject& panel = w.createUiObject("Options", &root);
    panel.ui().pivot = {0.5f, 1};
    panel.ui().anchoredPosition = listPlace(wideBox, height, kReferenceCanvasSize.y);
    panel.ui().size = {width, height};
    UiShape& tallShape = panel.ui().tallShape();
    const Vec2 tallPlace = listPlace(tallBox, height, kTallReferenceCanvasSize.y);
    tallShape.size = {tallBox.extent().x, height};
    // The tall layout is stored as an offset from the wide one: places of x = 100 wide and x = 20
    // tall give a shift of -80, which uiAnchorReference() adds back while the window is tall.
    tallShape.shift = {tallPlace.x - panel.ui().anchoredPosition.x,
                       tallPlace.y - panel.ui().anchoredPosition.y};
    plainImage(panel, listColour, true);  // presses between the rows land here and do nothing

    for (std::size_t i = 0; i < options.size(); ++i) {
        SceneObject& row = w.createUiObject("Option" + std::to_string(i), &panel);
        row.ui().anchorMin = row.ui().anchorMax = {0.5f, 1};
        // The half row puts the position in the middle of the row's slot: with optionHeight 64,
        // row 0 is at -6 - 32 = -38 and row 1 at -102.
        row.ui().anchoredPosition = {0, -kPadding - optionHeight * (static_cast<float>(i) + 0.5f)};
        row.ui().size = {width - 2 * kPadding, optionHeight - kRowGap};
        const bool chosen = static_cast<int>(i) == value_;
        plainImage(row, chosen ? chosenColour : optionColour, true);
        auto& button = row.add<UiButton>();
        // Must be the same name that onButton() compares against. The rows are copies of the
        // options at this moment, so later changes to options or value_ show only when the list is
        // next opened.
        button.sendName = optionButtonName(static_cast<int>(i));
        button.handler = Ref<Component>(this);
        auto& label = stretched(w, "Label", &row).add<UiLabel>();
        label.text = options[i];
        label.fontSize = optionFontSize;
        label.colour = textColour;
    }
    list_ = Ref<SceneObject>(&root);
}

std::string UiDropdown::inspectJson() const {
    std::string list = "[";
    for (std::size_t i = 0; i < options.size(); ++i) list += (i ? "," : "") + jsonQuote(options[i]);
    JsonWriter j;
    j.field("value", value_)
        .field("caption", captionValue())
        .field("open", isOpen())
        .raw("options", list + "]");
    return j.str();
}

}  // namespace rh
