#include "platform/services/advert_overlay.hpp"

#include <algorithm>
#include <cmath>

#include "engine/app/url_opener.hpp"
#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/ui_layout.hpp"
#include "platform/services/prompt_key_cap.hpp"
#include "platform/services/services_layer.hpp"

namespace ui = services_ui;

namespace {

constexpr const char* kReason = "advert";
constexpr float kWatchEndingPause = 0.5f;  // the end card stays this long before closing

// The page, in canvas units of the window (each group fills it). Wide windows: the picture with
// the title, note and "Get it" centred under it; tall ones: the same column, sized to the width.
constexpr rh::Vec2 kPictureBox{608, 342}, kTallPictureBox{656, 369};
constexpr float kPictureY = 80, kTallPictureY = 130;
constexpr float kTitleY = -128, kTallTitleY = -92;
constexpr float kNoteY = -172, kTallNoteY = -138;
constexpr float kInstallY = -240, kTallInstallY = -220;
constexpr rh::Vec2 kTitleBox{760, 56}, kTallTitleBox{656, 56};
constexpr rh::Vec2 kNoteBox{760, 36}, kTallNoteBox{656, 36};
constexpr rh::Vec2 kInstallSize{300, 72}, kTallInstallSize{400, 84};
// Along the top: the tag in the left corner, the countdown in the middle, the close or skip
// button in the right corner (sized so the three keep apart in a tall window too).
constexpr rh::Vec2 kTagSize{156, 52};
constexpr rh::Vec2 kCountdownSize{264, 52}, kTallCountdownSize{232, 52};
constexpr rh::Vec2 kCornerButtonSize{216, 60}, kTallCornerButtonSize{200, 60};
constexpr float kCornerFontSize = 22;
// The end card.
constexpr rh::Vec2 kCardSize{580, 340}, kTallCardSize{620, 380};

// A picture of the configuration is fitted into the box keeping its shape, not enlarged; bundled
// art is drawn for the box.
rh::Vec2 fitted(rh::Vec2 box, const rh::PicturePtr& picture) {
    if (!picture || picture->empty()) return box;
    return rh::uiPictureFit(
        {static_cast<float>(picture->width), static_cast<float>(picture->height)}, box);
}

rh::UiLabel& labelOf(rh::SceneObject& o) {
    return *o.child("Text")->get<rh::UiLabel>();
}

// A pill with a label "Text" inside.
rh::SceneObject& pill(rh::World& world, const std::string& name, rh::SceneObject& parent,
                      rh::Vec2 anchor, rh::Vec2 pos, rh::Vec2 size, rh::Vec2 pivot,
                      rh::Colour colour, const std::string& text, float fontSize,
                      rh::Colour textColour) {
    rh::SceneObject& o = ui::node(world, name, parent, anchor, pos, size, pivot);
    ui::image(o, colour, "pill");
    auto& l = ui::stretched(world, "Text", o).add<rh::UiLabel>();
    l.text = text;
    l.fontSize = fontSize;
    l.colour = textColour;
    l.bold = true;
    o.child("Text")->ui().size = {-size.y * 0.5f, 0};  // clear of the round ends
    return o;
}

}  // namespace

std::string AdvertOverlay::text(std::string_view key, const std::vector<std::string>& args) const {
    // The game installs its pages with the networks that show adverts; without them (nothing
    // runs so) the key stands in for the text.
    if (const auto* pages = world_.service<AdvertPages>()) return pages->text(key, args);
    return std::string(key);
}

// Opens at once only when nothing is shown or waiting, so requests keep their order. A queued one
// is opened by an update() that finds no advert showing.
void AdvertOverlay::enqueue(AdvertRequest request) {
    if (current_ || !queue_.empty())
        queue_.push_back(std::move(request));
    else
        open(std::move(request));
}

void AdvertOverlay::open(AdvertRequest request) {
    current_.emplace(std::move(request));
    const AdvertRequest& r = current_->request;
    rh::Log::info("advert: " + r.network + " network " + r.kind + " shown");
    world_.setGameTimeHold(kReason, true);
    world_.setPauseReason(kReason, true);
    // What watching it brings is read as it opens: the screen that asked for it is the one on
    // view now. An interstitial pays nothing.
    if (r.kind != "interstitial")
        if (const auto* pages = world_.service<AdvertPages>()) current_->card = pages->rewardCard();
    const bool pays = current_->card.has_value();

    rh::SceneObject& root = ui::stretched(world_, "Advert", ui::group(world_, ui::Group::Adverts));
    current_->root = rh::Ref<rh::SceneObject>(&root);
    auto& relay = root.add<ui::ButtonRelay>();
    relay.onPress = [this](std::string_view name) { onButton(name); };
    ui::image(root, ui::kAdvertBlack, {}, true);

    pill(world_, "Tag", root, ui::kTopLeft, {ui::kMargin, -ui::kMargin - 4}, kTagSize, {0, 1},
         ui::kPanelInset, text("ADVERT_TAG"), ui::kSmallSize, ui::kTextMuted);
    rh::SceneObject& countdown =
        pill(world_, "Countdown", root, ui::kTop, {0, -ui::kMargin - 4}, kCountdownSize, {0.5f, 1},
             ui::kPanelInset, "", kCornerFontSize, ui::kText);
    ui::tall(countdown, ui::kTop, {0, -ui::kMargin - 4}, kTallCountdownSize, {0.5f, 1});

    // A picture that does not fill its box (smaller, or of another shape) sits in the middle
    // of a panel of the box's size.
    const rh::Vec2 shown = fitted(kPictureBox, r.creative.picture),
                   tallShown = fitted(kTallPictureBox, r.creative.picture);
    const auto fills = [](rh::Vec2 a, rh::Vec2 b) { return a.x >= b.x - 1 && a.y >= b.y - 1; };
    if (!fills(shown, kPictureBox) || !fills(tallShown, kTallPictureBox)) {
        rh::SceneObject& frame = ui::box(world_, "Frame", root, {0, kPictureY}, kPictureBox);
        ui::tall(frame, ui::kCentre, {0, kTallPictureY}, kTallPictureBox);
        ui::image(frame, ui::kPanelInset, "panel");
    }
    rh::SceneObject& art = ui::box(world_, "Picture", root, {0, kPictureY}, shown);
    ui::tall(art, ui::kCentre, {0, kTallPictureY}, tallShown);
    rh::UiImage& img = ui::image(art, {1, 1, 1, 1}, r.creative.sprite);
    img.picture = r.creative.picture;
    img.neverEnlarged = true;  // windows larger than the layout assumes (see fitted)

    rh::UiLabel& title =
        ui::label(world_, "Title", root, {0, kTitleY}, kTitleBox, r.creative.title, 40);
    title.bold = true;
    ui::tall(title.object(), ui::kCentre, {0, kTallTitleY}, kTallTitleBox);
    rh::UiLabel& note =
        ui::label(world_, "Note", root, {0, kNoteY}, kNoteBox,
                  text(pays ? "ADVERT_WATCH_FOR_REWARD" : "ADVERT_OTHER_GAME"), 24, ui::kTextMuted);
    ui::tall(note.object(), ui::kCentre, {0, kTallNoteY}, kTallNoteBox);
    if (!r.creative.packageId.empty()) {
        rh::SceneObject& install =
            ui::button(world_, "AdInstall", root, {0, kInstallY}, kInstallSize,
                       text("ADVERT_GET_IT"), relay, ui::kGreen, "play");
        ui::tall(install, ui::kCentre, {0, kTallInstallY}, kTallInstallSize);
    }
    if (pays) buildCard(root, *current_->card);  // the close button comes later, over its dimmer
    refresh();
}

void AdvertOverlay::buildCard(rh::SceneObject& root, const RewardCard& card) {
    rh::SceneObject& holder = ui::stretched(world_, "Card", root);
    ui::image(holder, ui::kHeavyDimmer, {}, true);
    rh::SceneObject& panel = ui::box(world_, "Panel", holder, {0, 10}, kCardSize);
    ui::tall(panel, ui::kCentre, {0, 40}, kTallCardSize);
    ui::image(panel, ui::kPanel, "panel");
    rh::UiLabel& heading = ui::label(world_, "Heading", panel, {0, 0}, {0, 0}, card.heading,
                                     ui::kHeadingSize, ui::kGold);
    heading.bold = true;
    heading.shadow = true;
    rh::SceneObject& h = heading.object();
    h.ui().anchorMin = {0, 1};
    h.ui().anchorMax = {1, 1};
    h.ui().pivot = {0.5f, 1};
    h.ui().anchoredPosition = {0, -ui::kMargin};
    h.ui().size = {-2 * ui::kMargin, 60};

    // The figure: the glyph and the sum on an inset pill; the glyph alone where no sum is told.
    rh::SceneObject& figure = ui::box(world_, "Figure", panel, {0, 14}, {420, 112});
    ui::image(figure, ui::kPanelInset, "pill");
    const float glyph = 80;
    const bool sum = !card.figure.empty();
    ui::image(
        ui::box(world_, "Icon", figure, {sum ? -210 + 30 + glyph * 0.5f : 0, 0}, {glyph, glyph}),
        {1, 1, 1, 1}, card.icon);
    if (sum) {
        rh::UiLabel& value = ui::label(world_, "Value", figure, {glyph * 0.5f + 10, 0},
                                       {420 - glyph - 80, 80}, card.figure, 56, ui::kGold);
        value.bold = true;
    }
    rh::UiLabel& line =
        ui::label(world_, "Line", panel, {0, 0}, {0, 0}, card.line, ui::kBodySize, ui::kTextMuted);
    rh::SceneObject& l = line.object();
    l.ui().anchorMin = {0, 0};
    l.ui().anchorMax = {1, 0};
    l.ui().pivot = {0.5f, 0};
    l.ui().anchoredPosition = {0, 52};
    l.ui().size = {-2 * ui::kMargin, 48};
    holder.setActive(false);
}

std::string AdvertOverlay::countdownText() const {
    const AdvertRequest& r = current_->request;
    const auto whole = [](float s) {
        return std::to_string(static_cast<int>(std::ceil(s - 1e-4f)));
    };
    if (current_->card && !current_->watched)
        return text("ADVERT_REWARD_IN", {whole(r.duration - current_->elapsed)});
    if (!closable())
        return text(r.kind == "interstitial" ? "ADVERT_CLOSE_IN" : "ADVERT_SKIP_IN",
                    {whole(r.closeAfter - current_->elapsed)});
    return {};
}

void AdvertOverlay::refresh() {
    rh::SceneObject* root = current_ ? current_->root.get() : nullptr;
    if (!root) return;
    const AdvertRequest& r = current_->request;
    if (closable() && !root->child("AdClose") && !root->child("AdSkip")) {
        auto* relay = root->get<ui::ButtonRelay>();
        // A video not watched to its end is skipped; an interstitial is simply closed.
        const bool skip = !current_->watched && r.kind != "interstitial";
        rh::SceneObject& b = ui::button(world_, skip ? "AdSkip" : "AdClose", *root, {0, 0},
                                        kCornerButtonSize, text(skip ? "ADVERT_SKIP" : "CLOSE"),
                                        *relay, ui::kSlate, {}, kCornerFontSize);
        b.ui().anchorMin = b.ui().anchorMax = ui::kTopRight;
        b.ui().pivot = {1, 1};
        b.ui().anchoredPosition = {-ui::kMargin, -ui::kMargin};
        ui::tall(b, ui::kTopRight, {-ui::kMargin, -ui::kMargin}, kTallCornerButtonSize, {1, 1});
        // The key that does the same (Back or Accept close it too), beside the button.
        rh::SceneObject& cap = promptKeyCap(world_, *root, {}, rh::Control::Back);
        cap.ui().anchorMin = cap.ui().anchorMax = ui::kTopRight;
        cap.ui().pivot = {1, 0.5f};
        const float capRight = ui::kMargin + ui::kGap;
        cap.ui().anchoredPosition = {-capRight - kCornerButtonSize.x,
                                     -ui::kMargin - kCornerButtonSize.y / 2};
        // A tall window's top row holds the countdown between the tag and the button: the cap
        // goes under the button's right end.
        ui::tall(cap, ui::kTopRight,
                 {-ui::kMargin - ui::kGap, -ui::kMargin - kTallCornerButtonSize.y - ui::kGap}, {},
                 {1, 1});
    }
    // Once watched, the skip button becomes the close button.
    if (current_->watched)
        if (rh::SceneObject* s = root->child("AdSkip")) {
            s->setName("AdClose");
            if (auto* label = s->child("Label")) label->get<rh::UiLabel>()->text = text("CLOSE");
        }
    if (rh::SceneObject* c = root->child("Countdown")) {
        const std::string shown = countdownText();
        c->setActive(!shown.empty());
        if (shown != current_->countdown) {
            current_->countdown = shown;
            labelOf(*c).text = shown;
        }
    }
    if (current_->watched) {
        if (rh::SceneObject* card = root->child("Card"); card && !card->activeSelf())
            card->setActive(true);
        if (auto* note = root->child("Note");
            note && r.kind != "interstitial" && !current_->thanked) {
            note->get<rh::UiLabel>()->text = text("ADVERT_THANKS");
            current_->thanked = true;
        }
    }
}

// A request taken from the queue is only opened in this call; its time starts with the next one.
void AdvertOverlay::update(float dt) {
    if (!current_) {
        if (queue_.empty()) return;
        AdvertRequest next = std::move(queue_.front());
        queue_.pop_front();
        open(std::move(next));
        return;
    }
    Shown& s = *current_;
    s.elapsed += dt;
    // The small margin absorbs rounding in the summed frame times. The flag is set before the
    // callback, which therefore runs once per advert.
    if (!s.watched && s.elapsed + 1e-6 >= s.request.duration) {
        s.watched = true;
        if (s.request.onWatched) s.request.onWatched();
        // The callback may have ended the advert, and s would then refer to a destroyed object.
        if (!current_) return;
    }
    refresh();

    rh::Input& input = world_.input();
    // Read first, then consumed even while the advert cannot be closed, so the presses do not also
    // act on the game underneath.
    const bool back = input.pressed(rh::Key::Back);
    const bool accept = input.pressed(rh::Key::Accept);
    input.consumePress(rh::Key::Back);
    input.consumePress(rh::Key::Accept);
    input.consumePress(rh::Key::Pause);
    if ((back || accept) && closable()) {
        end();
        return;
    }
    // With Watch, a 5-second advert closes by itself at 5.5 seconds; with Skip, as soon as closing
    // is allowed. Any other ending waits for a button or key.
    const AdvertEnding ending = s.request.ending;
    if ((ending == AdvertEnding::Watch && s.watched &&
         s.elapsed + 1e-6 >= s.request.duration + kWatchEndingPause) ||
        (ending == AdvertEnding::Skip && closable()))
        end();
}

void AdvertOverlay::end() {
    if (!current_) return;
    // The state is moved out and current_ cleared before anything is called, so a repeated end()
    // does nothing and onClosed can enqueue another advert. That one may open at once, which is
    // why the holds are released before the callback: released after it, they would undo the new
    // advert's own.
    Shown s = std::move(*current_);
    current_.reset();
    if (rh::SceneObject* root = s.root.get()) world_.destroy(*root);
    rh::Log::info("advert: " + s.request.network + " network " + s.request.kind +
                  (s.watched ? " watched" : " skipped"));
    world_.setGameTimeHold(kReason, false);
    world_.setPauseReason(kReason, false);  // the game resumes, then hears how it ended
    if (s.request.onClosed) s.request.onClosed(s.watched);
}

void AdvertOverlay::onButton(std::string_view name) {
    if (!current_) return;
    if (name == "AdInstall") {
        // Without an opener service the press has no effect; the advert stays up either way.
        if (auto* opener = world_.service<rh::UrlOpener>())
            opener->open("market://details?id=" + current_->request.creative.packageId);
        return;
    }
    if ((name == "AdClose" || name == "AdSkip") && closable()) end();
}

// Jumps to the end of the running time and lets update() do the rest, so onWatched fires as usual.
// The advert may stay open afterwards, depending on its ending.
bool AdvertOverlay::finish() {
    if (!current_) return false;
    current_->elapsed = std::max(current_->elapsed, current_->request.duration);
    update(0);
    return true;
}

// Unlike close(), this does not ask whether closing is allowed yet; onClosed still gets the true
// watched state.
bool AdvertOverlay::skip() {
    if (!current_) return false;
    end();
    return true;
}

bool AdvertOverlay::close() {
    if (!closable()) return false;
    end();
    return true;
}

std::string AdvertOverlay::json() const {
    rh::JsonWriter j;
    j.field("showing", showing()).field("waiting", static_cast<int>(queue_.size()));
    if (current_) {
        const AdvertRequest& r = current_->request;
        j.field("network", r.network)
            .field("kind", r.kind)
            .field("rewarded", r.rewarded)
            .field("title", r.creative.title)
            .field("elapsed", current_->elapsed)
            .field("duration", r.duration)
            .field("closable", closable())
            .field("watched", current_->watched)
            .field("countdown", current_->countdown)
            .field("pays", current_->card.has_value());
        if (const auto& c = current_->card) {
            rh::JsonWriter card;
            card.field("heading", c->heading).field("figure", c->figure).field("line", c->line);
            j.raw("endCard", card.str());
        }
    }
    return j.str();
}
