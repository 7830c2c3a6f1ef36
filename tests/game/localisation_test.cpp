// The language table and its observers: the reading rules, letter case, the first-start choice
// from the system language, choosing by name, the settings page's list, observers during and
// after a scene load, the sprite observers, and what happens without a table or with a stored
// column the table lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/widgets.hpp"
#include "game/localisation/built_in_texts.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/localisation/language_table.hpp"
#include "game/localisation/letter_case.hpp"
#include "game/localisation/observers.hpp"
#include "game/localisation/select_language_handler.hpp"
#include "game/localisation/text_format.hpp"
#include "game/localisation/text_reader.hpp"
#include "game/state/game_constants.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using Localization::LanguageTable;
using Localization::ReadLanguageTable;
using Kind = Localization::TableProblem::Kind;

// --------------------------------------------------------------------------- reading rules

TEST(LanguageTableTest, ReadingRules) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> names;
        // Counts the data lines taken into the table, without the header.
        int linesRead;
        // The line of the file, counted from 1 with the header included, where the reading
        // stopped, or 0 when it reached the end. A short line right after the header and one good
        // line gives 3, with one line read.
        int stoppedAtLine;
        std::string key, englishText;  // a lookup in the first language ("" when absent)
    };
    const Case cases[] = {
        {"header names are upper-cased and trimmed",
         "Key\t english \tSpanish\nA\ta\tá\n",
         {"ENGLISH", "SPANISH"},
         1,
         0,
         "A",
         "a"},
        {"letters beyond ASCII are upper-cased too",
         "Key\t français \tРусский\tEspañol\tΕλληνικά\nA\ta\tа\tá\tα\n",
         {"FRANÇAIS", "РУССКИЙ", "ESPAÑOL", "ΕΛΛΗΝΙΚΆ"},
         1,
         0,
         "A",
         "a"},
        {"keys and texts stand as written",
         "K\tEn\n key \t text \n",
         {"EN"},
         1,
         0,
         " key ",
         " text "},
        {"a short line stops the reading there",
         "K\tEn\tEs\nA\ta\tá\nB\tb\nC\tc\tc\n",
         {"EN", "ES"},
         1,
         3,
         "C",
         ""},
        {"a repeated key stops the reading and keeps the first text",
         "K\tEn\nA\tfirst\nA\tsecond\nB\tb\n",
         {"EN"},
         1,
         3,
         "A",
         "first"},
        {"a trailing line feed is no line", "K\tEn\nA\ta\nB\tb\n", {"EN"}, 2, 0, "B", "b"},
        {"an empty line in the middle is a short line",
         "K\tEn\nA\ta\n\nB\tb\n",
         {"EN"},
         1,
         3,
         "B",
         ""},
        {"CR LF line ends lose the CR", "K\tEnglish\r\nA\ta\r\n", {"ENGLISH"}, 1, 0, "A", "a"},
        {"extra columns are ignored", "K\tEn\nA\ta\textra\n", {"EN"}, 1, 0, "A", "a"},
        {"an empty text has no languages", "", {}, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LanguageTable t = ReadLanguageTable(c.text);
        std::vector<std::string> names;
        for (const auto& l : t.languages) names.push_back(l.name);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(t.linesRead, c.linesRead);
        EXPECT_EQ(t.stoppedAtLine, c.stoppedAtLine);
        // A line is taken for all languages or for none, so the languages cannot drift apart in
        // their keys.
        for (const auto& l : t.languages)
            EXPECT_EQ(l.keyValuePair.size(), static_cast<std::size_t>(t.linesRead))
                << "every language holds every line read";
        // The empty text yields no languages, so there is no first one to look in.
        if (!t.languages.empty()) {
            EXPECT_EQ(t.languages[0].ValueOfKey(c.key), c.englishText);
        }
    }
}

TEST(LanguageTableTest, ReportsEveryFaultyLineWithItsNumber) {
    const LanguageTable t =
        ReadLanguageTable("K\tEn\tEs\tEN\nA\ta\tá\tx\nB\tb\nA\tagain\tb\tc\nC\tc\n");
    ASSERT_EQ(t.problems.size(), 4u);
    EXPECT_EQ(t.problems[0].kind, Kind::RepeatedLanguage);
    EXPECT_EQ(t.problems[0].key, "EN");
    EXPECT_EQ(t.problems[1].kind, Kind::ShortLine);
    EXPECT_EQ(t.problems[1].line, 3);
    EXPECT_EQ(t.problems[2].kind, Kind::RepeatedKey);
    EXPECT_EQ(t.problems[2].line, 4);
    EXPECT_EQ(t.problems[2].firstLine, 2);
    EXPECT_EQ(t.problems[3].line, 5) << "lines after the stop are still checked";
    // The header's 4 columns include the key column and the repeated language.
    EXPECT_EQ(Localization::DescribeProblem(t.problems[1], t.headerColumns),
              "line 3: key 'B' has 2 columns, the header has 4");
    EXPECT_EQ(Localization::DescribeProblem(t.problems[2], t.headerColumns),
              "line 4: key 'A' repeats line 2");
}

TEST(LanguageTableTest, LanguageKeysAreAddedOnceAndMissingKeysReadEmpty) {
    Localization::Language l("EN");
    EXPECT_TRUE(l.SetKeyValue("A", "one"));
    // A second text for a key is refused with false and the first one stays.
    EXPECT_FALSE(l.SetKeyValue("A", "two"));
    EXPECT_EQ(l.ValueOfKey("A"), "one");
    // A missing key reads as an empty string, so ValueOfKey alone cannot tell it from a key whose
    // text is empty.
    EXPECT_EQ(l.ValueOfKey("B"), "");
}

TEST(LetterCaseTest, UnicodeCaseMappingOfTheTablesScripts) {
    struct Case {
        const char* what;
        std::string text, upper, lower;
    };
    // Some mappings change the length: "Straße" grows to "STRASSE", and "İ" lower-cases to an i
    // followed by a combining dot, the bytes cc 87. In the row of broken bytes only the
    // well-formed é, c3 a9, changes, to c3 89; the stray bytes around it pass through.
    const Case cases[] = {
        {"ASCII", "Deutsch 2x", "DEUTSCH 2X", "deutsch 2x"},
        {"Latin-1", "Français ÿ", "FRANÇAIS Ÿ", "français ÿ"},
        {"sharp s becomes two letters", "Straße", "STRASSE", "straße"},
        {"Latin Extended-A", "Łódź ő ı ſ", "ŁÓDŹ Ő I S", "łódź ő ı ſ"},
        {"Latin Extended Additional", "Tiếng Việt", "TIẾNG VIỆT", "tiếng việt"},
        {"Greek, final sigma included", "Ελληνικάς", "ΕΛΛΗΝΙΚΆΣ", "ελληνικάς"},
        {"Cyrillic", "Русский ёж", "РУССКИЙ ЁЖ", "русский ёж"},
        {"Cyrillic Supplement", "ԑ Ԓ", "Ԑ Ԓ", "ԑ ԓ"},
        {"dotted capital I lower-cases to two code points", "İ", "İ", "i\xcc\x87"},
        {"other scripts stay", "日本語 ﬁ 😀", "日本語 ﬁ 😀", "日本語 ﬁ 😀"},
        {"bytes that are not UTF-8 stay", "\xff\xc3\xa9\xc0\xaf\xed\xa0\x80\xc3",
         "\xff\xc3\x89\xc0\xaf\xed\xa0\x80\xc3", "\xff\xc3\xa9\xc0\xaf\xed\xa0\x80\xc3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both results are made from the original text, not from each other, since case mapping
        // does not always reverse: upper-casing "ı" gives a plain "I".
        EXPECT_EQ(Localization::UpperCase(c.text), c.upper);
        EXPECT_EQ(Localization::LowerCase(c.text), c.lower);
    }
}

TEST(TextFormatTest, NumberedPlacesTakeTheArgumentsInAnyOrder) {
    using Localization::FormatText;
    EXPECT_EQ(FormatText("Watch {0} Videos", {"3"}), "Watch 3 Videos");
    EXPECT_EQ(FormatText("{1} de {0}", {"a", "b"}), "b de a");
    // With a single argument, place 2 has nothing to fill it, {x} is not a number and the last
    // brace is never closed, so all three stay as written.
    EXPECT_EQ(FormatText("{2} {x} {", {"a"}), "{2} {x} {") << "unknown places stay";
    // The places come back sorted and without repeats, so two texts can be compared by the places
    // they use, whatever their order.
    EXPECT_EQ(Localization::PlacesIn("{1} and {0} and {1}"), (std::vector<int>{0, 1}));
}

// ------------------------------------------------------------------ the handler in a world

constexpr const char* kTwoColumns =
    "KEY\tEnglish\tSpanish\nPLAY\tPlay\tJugar\nLEVEL\tLevel {0}\tNivel {0}\n";

class LanguageTest : public ::testing::Test {
  protected:
    // A test that needs another table writes over this one before it calls start(), since a run
    // reads the file as it begins.
    void SetUp() override { writeTable(kTwoColumns); }
    void TearDown() override { world.reset(); }

    void writeTable(const std::string& text) {
        // Binary mode keeps the line ends exactly as given, which the CR LF test needs. The
        // temporary stream closes at once, so the whole table is on disk for the next start().
        std::ofstream(dir.path() / "MultiLanguageData.txt", std::ios::binary) << text;
    }
    // A new run of the game: its world, its store and the surviving language services.
    LanguageHandler& start(const std::string& systemLanguage = "English") {
        // The old world holds pointers to the assets replaced below, so it has to go first.
        world.reset();
        world = std::make_unique<rh::World>();
        assets = rh::Assets::open(dir.path(), nullptr);
        // The store is opened once and kept, so a second start() in a test acts as a later run
        // that finds the saved language.
        if (!prefs) prefs = rh::Prefs::open(dir.path() / "prefs.sqlite3");
        world->setService<rh::Assets>(&*assets);
        world->setService<rh::Prefs>(prefs.get());
        rh::SceneObject& host = world->createObject("LanguageHandler");
        host.add<Localization::TextReader>();
        auto& handler = host.add<LanguageHandler>();
        // Set before any frame runs. The tests of the first-start choice step one frame after
        // start() before they look at the result.
        handler.systemLanguage = systemLanguage;
        world->registerScene("Page", [this](rh::World& w) { buildPage(w); });
        world->loadSceneNow("Page");
        return handler;
    }
    // An active label observing PLAY, a probe that sees that label's text as it is created,
    // and an inactive label observing LEVEL.
    void buildPage(rh::World& w) {
        rh::SceneObject& play = w.createUiObject("PlayLabel");
        localize(play.add<rh::UiLabel>(), "PLAY");
        // Written after localize(), so the real text can only come from a fill that happens later.
        play.get<rh::UiLabel>()->text = "placeholder";
        w.createObject("Probe").add<TextProbe>();
        rh::SceneObject& level = w.createUiObject("LevelLabel");
        // The "7" takes place {0}, so English reads "Level 7" and Spanish "Nivel 7".
        localize(level.add<rh::UiLabel>(), "LEVEL", {"7"});
        level.setActive(false);
    }
    struct TextProbe : rh::Component {
        void onCreate() override { seen = world().find("PlayLabel")->get<rh::UiLabel>()->text; }
        // Static, so a test can read what was seen without looking for the probe; each load of the
        // page overwrites it.
        static inline std::string seen;
    };
    std::string text(const char* object) {
        // The second argument lets the search find inactive objects too, which the level label
        // needs.
        return world->find(object, true)->get<rh::UiLabel>()->text;
    }
    bool stored() { return prefs->has(GameConstants::LANGUAGE_INDEX); }
    // -1 stands for nothing stored, as it cannot be a column.
    int storedIndex() { return prefs->getInt(GameConstants::LANGUAGE_INDEX, -1); }

    // Members are destroyed from the last to the first: the world before the store and the assets
    // it points to, and the directory after the store whose file lies in it.
    TempDir dir;
    std::optional<rh::Assets> assets;
    std::unique_ptr<rh::Prefs> prefs;
    std::unique_ptr<rh::World> world;
};

// French is not in the table, so column 0 is shown but not stored. Storing it would make a
// fallback look like a choice.
TEST_F(LanguageTest, TheFirstStartTakesTheSystemLanguageWhenTheTableHasIt) {
    struct Case {
        const char* system;
        bool stores;
        int index;
        const char* shown;
    };
    for (const Case& c : {Case{"English", true, 0, "Play"}, Case{"Spanish", true, 1, "Jugar"},
                          Case{"French", false, 0, "Play"}}) {
        SCOPED_TRACE(c.system);
        // The store outlives start(), so the language saved by the case before would win over this
        // one's system language.
        if (prefs) prefs->removeAll();
        start(c.system);
        world->frame(0.02f);
        EXPECT_EQ(stored(), c.stores);
        if (c.stores) {
            EXPECT_EQ(storedIndex(), c.index);
        }
        EXPECT_EQ(text("PlayLabel"), c.shown);
    }
}

TEST_F(LanguageTest, AStoredLanguageWinsOverTheSystemLanguage) {
    start("Spanish");
    world->frame(0.02f);
    ASSERT_EQ(storedIndex(), 1);
    // The saved choice now differs from the system language. Were the store ignored, the second
    // run would pick Spanish, column 1, again.
    LanguageHandler::Instance()->SetLanguageIndex("English");
    start("Spanish");  // a second run on the same store
    world->frame(0.02f);
    EXPECT_EQ(storedIndex(), 0);
    EXPECT_EQ(text("PlayLabel"), "Play");
}

TEST_F(LanguageTest, NamesMatchInAnyLetterCaseAndAnUnknownNameChangesNothing) {
    // The table's own names are trimmed when read, so " Français " is found as "français". A name
    // asked for is not trimmed, so " Spanish " finds nothing, and neither does "francais" without
    // its cedilla.
    writeTable("KEY\tEnglish\tSpanish\t Français \tРусский\nPLAY\tPlay\tJugar\tJouer\tИграть\n");
    LanguageHandler& handler = start();
    struct Case {
        const char* name;
        int column;  // -1: no match, the current column (0) stays
    };
    const Case cases[] = {{"spanish", 1},   {"sPaNiSh", 1}, {"FRANÇAIS", 2}, {"français", 2},
                          {"FRANçAIS", 2},  {"русский", 3}, {"РУССКИЙ", 3},  {" Spanish ", -1},
                          {"francais", -1}, {"Klingon", -1}};
    const char* const shown[] = {"Play", "Jugar", "Jouer", "Играть"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case begins at column 0, so a name without a match must leave index 0 and "Play"
        // behind.
        handler.SetLanguageIndex("English");
        EXPECT_EQ(handler.SetLanguageIndex(c.name), c.column >= 0);
        EXPECT_EQ(storedIndex(), std::max(c.column, 0));
        EXPECT_EQ(text("PlayLabel"), shown[std::max(c.column, 0)]);
    }
}

// The settings page's list: each language by its own name, picked by the header's name.
TEST_F(LanguageTest, TheListShowsOwnNamesAndAPickChoosesByTheHeadersName) {
    writeTable(
        "KEY\tEnglish\tSpanish\tFRANÇAIS\nLANGUAGE_NAME\tEnglish\tEspañol\t\n"
        "PLAY\tPlay\tJugar\tJouer\n");
    start();
    world->frame(0.02f);
    rh::SceneObject& box = world->createUiObject("LanguageDropdown");
    auto& dropdown = box.add<rh::UiDropdown>();
    box.add<SelectLanguageHandler>();
    // The third language has an empty LANGUAGE_NAME, so its header "FRANÇAIS" is shown in display
    // form as "Français".
    EXPECT_EQ(dropdown.options, (std::vector<std::string>{"English", "Español", "Français"}))
        << "an empty own name reads as the header's name";
    // The button is named after the header's language, not after the "Español" on show, so it does
    // not depend on the translated text.
    EXPECT_EQ(dropdown.optionButtonName(1), "LanguageDropdown:Spanish");
    dropdown.pick(1);
    EXPECT_EQ(storedIndex(), 1);
    EXPECT_EQ(text("PlayLabel"), "Jugar");
    dropdown.pick(2);
    EXPECT_EQ(storedIndex(), 2);
    EXPECT_EQ(dropdown.captionValue(), "Français");

    // A language is found by its own name or by its header's name, in any letter case; an unknown
    // name gives -1.
    for (const auto& [name, column] : std::vector<std::pair<std::string, int>>{
             {"español", 1}, {"SPANISH", 1}, {"français", 2}, {"Klingon", -1}})
        EXPECT_EQ(SelectLanguageHandler::ColumnNamed(name), column) << name;
    // Each word keeps its first letter as a capital and the rest become small. A hyphen starts a
    // new word just as a space does.
    for (const auto& [header, shown] : std::vector<std::pair<std::string, std::string>>{
             {"GERMAN", "German"},
             {"РУССКИЙ", "Русский"},
             {"PORTUGUÊS DO BRASIL", "Português Do Brasil"},
             {"SERBO-CROATIAN", "Serbo-Croatian"}})
        EXPECT_EQ(SelectLanguageHandler::DisplayName(header), shown);
}

TEST_F(LanguageTest, ObserversWaitForTheLoadedSceneAndLaterOnesAreFilledAtOnce) {
    start();
    EXPECT_EQ(TextProbe::seen, "placeholder") << "filled only once the scene has loaded";
    EXPECT_EQ(text("PlayLabel"), "Play");
    EXPECT_FALSE(LanguageHandler::isSceneLoading);
    EXPECT_EQ(text("LevelLabel"), "") << "not yet active, so not yet filled";
    world->find("LevelLabel", true)->setActive(true);
    EXPECT_EQ(text("LevelLabel"), "Level 7") << "an observer that comes later is filled at once";

    world->find("LevelLabel")->setActive(false);
    LanguageHandler::Instance()->SetLanguageIndex("Spanish");
    // The label keeps its old text while inactive and takes the current language only when it is
    // active again.
    EXPECT_EQ(text("LevelLabel"), "Level 7") << "an inactive observer is not updated";
    world->find("LevelLabel", true)->setActive(true);
    EXPECT_EQ(text("LevelLabel"), "Nivel 7");
}

TEST_F(LanguageTest, AKeyTheTableLacksShowsAnEmptyText) {
    start();
    rh::SceneObject& o = world->createUiObject("Missing");
    o.add<rh::UiLabel>().text = "was here";
    // The scene has already loaded and the object is active, so the label is filled at once and
    // the old text gives way to an empty one.
    localize(*o.get<rh::UiLabel>(), "NO_SUCH_KEY");
    EXPECT_EQ(o.get<rh::UiLabel>()->text, "");
}

TEST_F(LanguageTest, PictureObserversShowTheSpriteOfTheCurrentColumn) {
    LanguageHandler& handler = start();
    handler.SetLanguageIndex("Spanish");
    rh::SceneObject& o = world->createUiObject("Sign");
    o.setActive(false);  // set up as a scene would, then shown
    o.add<rh::UiImage>().sprite = "none";
    o.add<rh::SpriteRenderer>();
    o.add<rh::TextMesh>();
    auto& image = o.add<ImageObserver>();
    // The sprite is picked by column number, so Spanish, column 1, shows the second entry. The
    // third has no column in this table and is not used.
    image.sourceSprites = {"sign_en", "sign_es", "sign_fr"};
    image.key = "PLAY";
    auto& sprite = o.add<SpriteeObserver>();
    sprite.sourceSprites = {"world_en", "world_es"};
    // The object has no label, so the observer writes to its TextMesh instead.
    o.add<TextObserver>().key = "PLAY";
    o.setActive(true);
    EXPECT_EQ(o.get<rh::UiImage>()->sprite, "sign_es");
    EXPECT_EQ(o.get<rh::SpriteRenderer>()->sprite, "world_es");
    EXPECT_EQ(o.get<rh::TextMesh>()->text, "Jugar");

    sprite.sourceSprites = {"world_en"};  // no sprite for the column: the picture stays
    // Going through English puts the sprite of column 0 in place. Spanish then finds no second
    // entry, so "world_en" stays.
    handler.SetLanguageIndex("English");
    handler.SetLanguageIndex("Spanish");
    EXPECT_EQ(o.get<rh::SpriteRenderer>()->sprite, "world_en");
}

TEST_F(LanguageTest, AStoredColumnBeyondTheTableShowsColumnZeroAndStaysStored) {
    // Opened before start(), which keeps a store that is already there, so the run begins with
    // column 7 saved.
    prefs = rh::Prefs::open(dir.path() / "prefs.sqlite3");
    prefs->setInt(GameConstants::LANGUAGE_INDEX, 7);
    start("Spanish");
    world->frame(0.02f);
    EXPECT_EQ(text("PlayLabel"), "Play");
    // The saved 7 is neither corrected to the column shown nor replaced by the Spanish of the
    // system language.
    EXPECT_EQ(storedIndex(), 7);
}

TEST_F(LanguageTest, WithoutATableTheBuiltInEnglishTextsShowWithOneErrorLine) {
    // SetUp has already written a table, so it is removed before the run begins.
    std::filesystem::remove(dir.path() / "MultiLanguageData.txt");
    // The capture has to exist before start(), because the table is read there.
    rh::LogCapture log;
    start("Spanish");
    world->frame(0.02f);
    EXPECT_EQ(text("PlayLabel"), "Play");
    std::size_t errors = 0;
    for (const rh::LogLine& l : log.lines()) errors += l.level == rh::LogLevel::Error;
    EXPECT_EQ(errors, 1u);
    EXPECT_FALSE(stored()) << "no language matched, so nothing is stored";
}

TEST_F(LanguageTest, ACrLfTableShowsNoCarriageReturns) {
    // Left in place, the CR would end up in the last column, in both the name "SPANISH" and the
    // text "Jugar".
    writeTable("KEY\tEnglish\tSpanish\r\nPLAY\tPlay\tJugar\r\n");
    start("Spanish");
    world->frame(0.02f);
    EXPECT_EQ(text("PlayLabel"), "Jugar");
    EXPECT_EQ(storedIndex(), 1) << "the last header name matched without its CR";
}

TEST_F(LanguageTest, AFaultyLineIsLoggedOnceAndTheLinesBeforeItStay) {
    // The LEVEL line lacks its Spanish column and is dropped for English as well, while the PLAY
    // line before it stays usable.
    writeTable("KEY\tEnglish\tSpanish\nPLAY\tPlay\tJugar\nLEVEL\tonly English\n");
    rh::LogCapture log;
    start();
    EXPECT_EQ(text("PlayLabel"), "Play");
    EXPECT_TRUE(
        log.contains("language table MultiLanguageData: line 3: key 'LEVEL' has 2 "
                     "columns, the header has 3; the lines from there on are not read"));
}

TEST_F(LanguageTest, AnInactiveHandlerHearsNoSceneNotices) {
    start();
    rh::SceneObject* host = world->find("LanguageHandler");
    host->setActive(false);
    // Cleared by hand so that the check starts from a known value. A handler still subscribed
    // would set it when the old page is unloaded.
    LanguageHandler::isSceneLoading = false;
    world->loadSceneNow("Page");
    EXPECT_FALSE(LanguageHandler::isSceneLoading) << "unsubscribed from the unloaded notice";
    world->destroy(*host);
    // One frame lets the destruction take effect before the next load sends its notices.
    world->frame(0.02f);
    world->loadSceneNow("Page");  // no call may reach the destroyed handler
    SUCCEED();
}

// ------------------------------------------------------------------------ the shipped table

TEST(ShippedLanguageTableTest, FiveLanguagesCompleteForEveryKeyWithEnglishAsBuiltIn) {
    // Read in binary so that any CR in the file reaches the crlf check below.
    std::ifstream in(std::string(RH_TEST_ASSETS_DIR) + "/MultiLanguageData.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const LanguageTable t = ReadLanguageTable(text.str());
    EXPECT_TRUE(t.problems.empty());
    EXPECT_FALSE(t.crlf);
    std::vector<std::string> names;
    for (const auto& l : t.languages) names.push_back(l.name);
    // An ASSERT, because the checks below read languages[0] and take it to be English.
    ASSERT_EQ(names,
              (std::vector<std::string>{"ENGLISH", "SPANISH", "FRENCH", "GERMAN", "RUSSIAN"}));
    const auto builtIn = Localization::BuiltInTexts();
    // Equal counts, together with the lookup of every built-in key below, leave no room for an
    // extra key in the table.
    EXPECT_EQ(t.languages[0].keyValuePair.size(), builtIn.size()) << "no key beyond the built-in";
    for (const Localization::BuiltInText& b : builtIn) {
        EXPECT_EQ(t.languages[0].ValueOfKey(b.key), b.english) << b.key;
        for (const auto& l : t.languages) {
            EXPECT_NE(l.ValueOfKey(b.key), "") << l.name << " " << b.key;
            // A translation may put the places in another order but must use the same ones. A text
            // that lost its {0} would drop the number it should show.
            EXPECT_EQ(Localization::PlacesIn(l.ValueOfKey(b.key)),
                      Localization::PlacesIn(b.english))
                << l.name << " " << b.key;
        }
    }
}

}  // namespace
