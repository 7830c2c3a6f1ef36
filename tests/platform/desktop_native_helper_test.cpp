// The desktop native helper: toasts, the modal alert and its keys, the spinner, the installed-app
// test on XDG folders, shares through web addresses or the clipboard, and store links.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/app/settings.hpp"
#include "engine/app/url_opener.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "platform/services/clipboard.hpp"
#include "platform/services/desktop_native_helper.hpp"
#include "platform/services/store_link_opener.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// Sixty steps make one second of world time, so the frame counts below read as sixtieths:
// frames(125) is a little over 2 s, whatever the machine's speed.
constexpr float kStep = 1.f / 60;

// Records the messages the helper sends, and whether the game saw the back key.
struct Receiver : rh::Component {
    RH_COMPONENT(Receiver)
    std::vector<std::string> answers;
    // Latched by tick and never cleared: a press lasts only a moment, but the tests look later.
    // One Back that gets through therefore stays visible until the fixture is rebuilt for the next
    // test.
    bool sawBack = false;
    void onCreate() override {
        // Answers are appended in order of arrival, so a test can compare the whole list and
        // notice a missing or doubled one.
        world().addMessageHandler(*this, "AlertCallback",
                                  [this](const std::string& a) { answers.push_back(a); });
    }
    void tick() override { sawBack = sawBack || world().input().pressed(rh::Key::Back); }
};

class DesktopNativeHelperTest : public ::testing::Test {
  protected:
    // The settings and the recording opener are registered before the helper is installed, so both
    // services are already in the world by then.
    DesktopNativeHelperTest() {
        world.setService<rh::Settings>(&settings);
        world.setService<rh::UrlOpener>(&opener);
        helper.install();
        receiver = &world.createObject("AdsManager").add<Receiver>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(kStep);
    }
    // A failed ASSERT here returns only from press, not from the test that called it; the
    // expectations after it still run and may fail in turn.
    void press(const std::string& name) {
        auto r = rh::pressButtonByName(world, name);
        ASSERT_TRUE(r.pressed) << r.message;
    }

    // Declaration order matters: the helper is built on the world, settings and clipboard, so it
    // comes after them and is destroyed first. The world likewise goes before the settings and
    // opener registered in it.
    rh::Settings settings;
    rh::RecordingUrlOpener opener;
    RecordingClipboard clipboard;
    rh::World world;
    DesktopNativeHelper helper{world, settings, clipboard, std::nullopt};
    // Not owned: the component belongs to the world's "AdsManager" object, so the pointer is good
    // only while that object lives.
    Receiver* receiver = nullptr;
};

// At the first check after frames(125), "one" is 185 frames old (3.08 s) and gone, while "two" is
// 125 frames old (2.08 s). Sixty more frames bring "two" to 185 as well. The margin is five
// frames, so a longer display time needs new counts here.
TEST_F(DesktopNativeHelperTest, ToastsStackAndGoAfterAFewSeconds) {
    helper.showMessage("one");
    frames(60);
    helper.showMessage("two");
    EXPECT_EQ(helper.toasts().texts(), (std::vector<std::string>{"one", "two"}));
    frames(125);  // the first has been up for its 3 s
    EXPECT_EQ(helper.toasts().texts(), std::vector<std::string>{"two"});
    frames(60);
    EXPECT_TRUE(helper.toasts().texts().empty());
    // Six toasts with no frame between them, so none can expire: only the cap limits the list, and
    // the newest must survive it. The check needs kMaxShown to be six or less.
    for (int i = 0; i < 6; ++i) helper.showMessage(std::to_string(i));
    EXPECT_EQ(helper.toasts().texts().size(), ToastStack::kMaxShown);
    EXPECT_EQ(helper.toasts().texts().back(), "5");
    EXPECT_EQ(rh::uiHitTest(world, {0, -270}), nullptr) << "toasts never take the pointer";
}

TEST_F(DesktopNativeHelperTest, TheAlertIsAnsweredByItsButtonsAndBackAnswersNoUnseen) {
    helper.showAlertDialog("Ridge Haul", "Quit?", "Yes", "No", false);
    // Asked for while the first is open, so it queues: waiting() counts only the alerts behind the
    // one on screen, here 1.
    helper.showAlertDialog("Ridge Haul", "Second?", "Ok", "", false);
    EXPECT_TRUE(helper.alert().open());
    EXPECT_EQ(helper.alert().message(), "Quit?");
    EXPECT_EQ(helper.alert().waiting(), 1u);
    press("AlertYes");
    frames(1);
    EXPECT_EQ(receiver->answers, std::vector<std::string>{"yes"});
    EXPECT_EQ(helper.alert().message(), "Second?") << "the next one takes its turn";
    EXPECT_TRUE(world.find("DeviceLayer/Alert/AlertDialog/Panel/AlertNo") == nullptr)
        << "an empty negative text shows no button";

    // This alert has no negative button, yet Back still answers "no". The release gets a frame of
    // its own, so that a later key press counts as a new one.
    world.input().keyDown(rh::Key::Back);
    frames(1);
    world.input().keyUp(rh::Key::Back);
    frames(1);
    EXPECT_EQ(receiver->answers, (std::vector<std::string>{"yes", "no"}));
    EXPECT_FALSE(receiver->sawBack) << "the back key answered the alert and went no further";
    EXPECT_FALSE(helper.alert().open());

    helper.showAlertDialog("Ridge Haul", "Rate?", "Ok", "Cancel", false);
    // The last recorded answer was "no", so a "yes" at the end of the list can only come from this
    // alert.
    world.input().keyDown(rh::Key::Accept);
    frames(1);
    world.input().keyUp(rh::Key::Accept);
    frames(1);
    EXPECT_EQ(receiver->answers.back(), "yes") << "Enter with nothing focused: the positive button";
}

TEST_F(DesktopNativeHelperTest, TheSpinnerIsModalUntilDismissed) {
    helper.showLoading("Please Wait", "Loading video");
    frames(1);
    EXPECT_TRUE(helper.spinner().open());
    // The same point is tested again after the dismissal, where it must hit nothing; that shows
    // the spinner itself was what took the pointer.
    auto* hit = rh::uiHitTest(world, {300, 200});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "LoadingSpinner");
    // Back is swallowed without closing the spinner, unlike the alert, which takes it as an
    // answer. Only dismissLoading ends it here.
    world.input().keyDown(rh::Key::Back);
    frames(1);
    world.input().keyUp(rh::Key::Back);
    EXPECT_FALSE(receiver->sawBack);
    EXPECT_TRUE(helper.spinner().open());
    helper.dismissLoading();
    frames(1);
    EXPECT_FALSE(helper.spinner().open());
    EXPECT_EQ(rh::uiHitTest(world, {300, 200}), nullptr);
}

TEST(InstalledAppsTest, DesktopEntriesAndFlatpaksOfTheIdCount) {
    TempDir dir;
    const auto home = dir.path() / "home", system = dir.path() / "system",
               flatpak = dir.path() / "flatpak";
    std::filesystem::create_directories(home / "applications");
    std::filesystem::create_directories(system / "applications");
    std::filesystem::create_directories(home / "flatpak/app/com.brindle.user/current");
    std::filesystem::create_directories(flatpak / "app/com.brindle.system/current");
    // The application's folder without a "current" entry inside: this one must count as not
    // installed.
    std::filesystem::create_directories(flatpak / "app/com.brindle.removed");
    // Each stream is a temporary, closed at the end of its statement, so the files are complete
    // before the lookups.
    std::ofstream(home / "applications/com.brindle.mine.desktop") << "[Desktop Entry]\n";
    std::ofstream(system / "applications/com.brindle.shared.desktop") << "[Desktop Entry]\n";
    std::ofstream(system / "applications/evil.desktop") << "[Desktop Entry]\n";
    // Both variables are set before InstalledApps is built and stay set through the lookups. The
    // relative entry in the list must not stop the absolute one after it from being searched.
    ScopedEnv dataHome("XDG_DATA_HOME", home.string());
    ScopedEnv dataDirs("XDG_DATA_DIRS", "relative/ignored:" + system.string());
    InstalledApps apps(flatpak);
    // The first four are found in the user's entries, the system's entries, the user's flatpaks
    // and the system's flatpaks. "evil" is refused although evil.desktop exists, and
    // "../applications/com.brindle.mine" although, joined to the applications folder, it would
    // lead to a real entry: the form of the id is checked, not just the file.
    const std::pair<const char*, bool> cases[] = {
        {"com.brindle.mine", true},
        {"com.brindle.shared", true},
        {"com.brindle.user", true},
        {"com.brindle.system", true},
        {"com.brindle.removed", false},
        {"com.brindle.absent", false},
        {"evil", false},
        {"../applications/com.brindle.mine", false},
        {"com.brindle.mine/../x", false},
        {"", false},
    };
    for (auto [id, installed] : cases) EXPECT_EQ(apps.isInstalled(id), installed) << id;
}

TEST_F(DesktopNativeHelperTest, SharesOpenTheirWebAddressOrGoToTheClipboard) {
    // Both placeholders are filled percent-encoded: the newline becomes %0A, a space %20 and "&"
    // %26, so the text's own "&" can't start a new query parameter.
    settings.set("services.shareTwitterUrl", "https://share.example/?text={text}&u={url}");
    helper.shareTextTwitter("Ridge Haul\nDrive & win", "https://example.com/g?x=1");
    EXPECT_EQ(opener.opened(),
              std::vector<std::string>{"https://share.example/?text=Ridge%20Haul%0ADrive%20%26%20"
                                       "win&u=https%3A%2F%2Fexample.com%2Fg%3Fx%3D1"});
    // No web address is set for this share, so text and link go to the clipboard, joined by a
    // newline. The text already ends in one, hence the blank line between them.
    helper.shareTextFB("Ridge Haul\n", "https://example.com/ridge");
    EXPECT_EQ(clipboard.copied,
              std::vector<std::string>{"Ridge Haul\n\nhttps://example.com/ridge"});
    EXPECT_EQ(helper.toasts().texts(),
              std::vector<std::string>{"Copied to the clipboard: paste it to share"});
}

// Six links are opened but the inner opener records five: the id "--help" is refused with false
// and never passed on. An address that is not a store link goes through unchanged.
TEST(StoreLinkOpenerTest, StoreLinksBecomeTheDesktopsAddressesAndAreLogged) {
    rh::Settings settings;
    rh::RecordingUrlOpener inner;
    StoreLinkOpener opener(inner, settings);
    rh::LogCapture log;
    EXPECT_TRUE(opener.open("market://details?id=com.brindle.ridgehaul"));
    EXPECT_TRUE(opener.open("market://search?q=Brindle%20Games"));
    EXPECT_FALSE(opener.open("market://details?id=--help"));
    EXPECT_TRUE(opener.open("https://example.com/page"));
    // Changed after the opener was built, and the next links already follow them, so the addresses
    // are read from the settings at each opening.
    settings.set("services.storeDetailsUrl", "https://store.example/app/{id}");
    settings.set("services.storeSearchUrl", "https://store.example/find?q={term}");
    // Only the id is carried over; "&hl=en" is dropped.
    EXPECT_TRUE(opener.open("market://details?id=com.brindle.other&hl=en"));
    // The term is decoded and then encoded again, so "+" comes out as %20, and the "%20" of the
    // earlier search does not turn into "%2520".
    EXPECT_TRUE(opener.open("market://search?q=brindle+games"));
    EXPECT_EQ(inner.opened(),
              (std::vector<std::string>{"appstream://com.brindle.ridgehaul",
                                        "https://flathub.org/apps/search?q=Brindle%20Games",
                                        "https://example.com/page",
                                        "https://store.example/app/com.brindle.other",
                                        "https://store.example/find?q=brindle%20games"}));
    EXPECT_TRUE(
        log.contains("store link: market://details?id=com.brindle.ridgehaul opens "
                     "appstream://com.brindle.ridgehaul"));
}

}  // namespace
