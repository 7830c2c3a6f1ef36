/*
 * Checks how the program describes itself to the system and which addresses it agrees to open. The
 * data folder and the language are both derived from environment variables, so those tests share a
 * fixture that changes the variables and puts them back. The locale names are also tested
 * directly, without the environment. For addresses, one table fixes the filter's verdicts, and two
 * openers are then shown to apply it: the recorder keeps what passes, the system opener refuses
 * before it starts anything.
 */
#include "engine/app/app_info.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/url_opener.hpp"
#include "engine/core/log.hpp"

namespace rh {
namespace {

// Sets (or, with nullopt, unsets) environment variables and restores them afterwards.
class LocaleEnvTest : public ::testing::Test {
  protected:
    // The value is saved just on the first change of a name. A test that sets LC_ALL twice would
    // otherwise save its own first value and restore that. A saved nullopt means the variable did
    // not exist.
    void set(const char* name, std::optional<std::string> value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        // An empty string is set as an empty variable, which is a different case from an unset
        // one; the tests use both.
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // GoogleTest also runs this after a failed assertion, so changed variables do not leak into
    // later tests of the process.
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

using AppInfoTest = LocaleEnvTest;

// The fixture is an alias of LocaleEnvTest, so that these tests get a suite name of their own.
TEST_F(AppInfoTest, DataPathFollowsXdgDataHomeOnlyWhenAbsolute) {
    set("HOME", "/home/driver");
    const std::filesystem::path fallback = "/home/driver/.local/share/com.brindle.ridgehaul";
    // Unset, empty and relative values all fall back to the folder under HOME; just an absolute
    // path is used, with the identifier appended.
    const std::pair<std::optional<std::string>, std::filesystem::path> cases[] = {
        {"/data/xdg", "/data/xdg/com.brindle.ridgehaul"},
        {std::nullopt, fallback},
        {"", fallback},
        {"relative/share", fallback},
    };
    for (const auto& [xdg, expected] : cases) {
        set("XDG_DATA_HOME", xdg);
        EXPECT_EQ(AppInfo::defaultDataPath("com.brindle.ridgehaul"), expected)
            << xdg.value_or("<unset>");
    }
    set("XDG_DATA_HOME", "/data/xdg");
    // The path is worked out when the object is constructed, so the variable has to be set before
    // this line; the loop above left it relative.
    AppInfo app;
    EXPECT_EQ(app.identifier, "com.brindle.ridgehaul");
    EXPECT_EQ(app.productName, "Ridge Haul");
    EXPECT_EQ(app.persistentDataPath, "/data/xdg/com.brindle.ridgehaul");
    EXPECT_FALSE(app.quitRequested);
    // quit just raises the flag, and the code that owns the main loop has to look at it.
    app.quit();
    EXPECT_TRUE(app.quitRequested);
}

TEST(LanguageNameTest, LocaleNamesMapToEnglishLanguageNames) {
    // The language is the part before any of _ - . @ and its case does not matter. Empty, C and
    // POSIX count as English, while an unlisted code or one without two letters gives Unknown.
    const std::pair<const char*, const char*> cases[] = {
        {"fr_FR.UTF-8", "French"},
        {"de_DE", "German"},
        {"es_MX.UTF-8", "Spanish"},
        {"pt_BR.UTF-8", "Portuguese"},
        {"ru_RU.KOI8-R", "Russian"},
        {"tr_TR", "Turkish"},
        {"ar_EG.UTF-8", "Arabic"},
        {"zh_CN.GB18030", "Chinese"},
        {"ja_JP.eucJP", "Japanese"},
        {"ko_KR", "Korean"},
        {"hi_IN", "Hindi"},
        {"id_ID", "Indonesian"},
        {"nl_NL@euro", "Dutch"},
        {"pl", "Polish"},
        {"sr_RS@latin", "Serbian"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"en-GB", "English"},
        {"FR_fr", "French"},
        {"C", "English"},
        {"POSIX", "English"},
        {"C.UTF-8", "English"},
        {"", "English"},
        {"xx_YY", "Unknown"},
        {"f", "Unknown"},
        {"_FR", "Unknown"},
    };
    for (const auto& [locale, name] : cases) {
        EXPECT_EQ(languageNameForLocale(locale), name) << '"' << locale << '"';
    }
}

// The order is LC_ALL, LC_MESSAGES, LANG. An empty variable is passed over like an unset one, and
// English is the answer when none is left.
TEST_F(LocaleEnvTest, SystemLanguageTakesTheFirstSetLocaleVariable) {
    set("LC_ALL", "de_DE.UTF-8");
    set("LC_MESSAGES", "fr_FR.UTF-8");
    set("LANG", "it_IT.UTF-8");
    EXPECT_EQ(systemLanguageFromEnvironment(), "German");
    set("LC_ALL", "");
    EXPECT_EQ(systemLanguageFromEnvironment(), "French");
    set("LC_MESSAGES", std::nullopt);
    EXPECT_EQ(systemLanguageFromEnvironment(), "Italian");
    set("LANG", std::nullopt);
    EXPECT_EQ(systemLanguageFromEnvironment(), "English");
}

TEST(UrlOpenerTest, OnlyAllowedSchemesPass) {
    // The scheme must match in full, in any case, and something must follow it. Spaces and control
    // characters are refused anywhere, bytes above 0x7f are let through. The length 21 is the 20
    // characters of the address plus the NUL; without it the string would end before the NUL and
    // pass.
    const std::pair<std::string, bool> cases[] = {
        {"https://example.com/more?x=1", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"mailto:support@example.com", true},
        {"market://details?id=com.brindle.ridgehaul", true},
        {"MaRkEt://search?q=brindle", true},
        {"appstream://com.brindle.ridgehaul", true},
        {"", false},
        {"https:", false},
        {"example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"httpx://example.com", false},
        {"-https://example.com", false},
        {"--help", false},
        {"https://example.com/a b", false},
        {" https://example.com", false},
        {"https://example.com/\n", false},
        {"https://example.com/\t", false},
        {std::string("https://example.com/\0x", 21), false},
        {"https://example.com/\x7f", false},
        {"https://example.com/caf\xc3\xa9", true},
    };
    for (const auto& [url, allowed] : cases) {
        EXPECT_EQ(isAllowedUrl(url), allowed) << '"' << url << '"';
    }
}

TEST(UrlOpenerTest, RecorderKeepsAllowedUrlsAndRejectsTheRestWithAnError) {
    RecordingUrlOpener recorder;
    // The calls go through the base class, as a caller that does not know the concrete opener
    // would make them.
    UrlOpener& opener = recorder;
    LogCapture log;
    EXPECT_TRUE(opener.open("market://details?id=com.brindle.ridgehaul"));
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_TRUE(opener.open("https://example.com"));
    EXPECT_EQ(recorder.opened(),
              (std::vector<std::string>{"market://details?id=com.brindle.ridgehaul",
                                        "https://example.com"}));
    // One refusal gives one log line, and accepted addresses give none.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("open url: rejected 'file:///etc/passwd'"));
    recorder.clear();
    EXPECT_TRUE(recorder.opened().empty());
}

TEST(UrlOpenerTest, SystemOpenerRefusesARejectedUrlWithoutStartingAnything) {
    SystemUrlOpener opener;
    LogCapture log;
    // The newline shows up in the log as \x0a, so a refused address cannot spread over several log
    // lines.
    EXPECT_FALSE(opener.open("--version\nhttps://x"));
    EXPECT_TRUE(log.contains("open url: rejected '--version\\x0ahttps://x'"));
}

}  // namespace
}  // namespace rh
