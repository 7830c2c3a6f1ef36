// The configuration document reader on its own: the reading order, where it stops, and the
// attribute rules.
#include "game/remoteconfig/config_document.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "game/remoteconfig/read_xml.hpp"

namespace {

// Parses small XML documents and runs them through ReadConfigFields, then checks both the
// resulting fields and the report of how far reading got. The fields start with marker values, so
// a test can tell a value that was read from one that was left alone. Reading goes through twelve
// numbered steps and ends at the first failing one, keeping what was stored before it. The later
// tests call the number parsers, the menu advert reader and the line counter directly.
struct Read {
    ReadXML fields;
    ConfigReadReport report;
};

// Reads `xml` over fields that start with recognisable settings values.
std::unique_ptr<Read> readDocument(const std::string& xml, bool portrait = false) {
    auto r = std::make_unique<Read>();
    ReadXML& f = r->fields;
    // Must be set before reading, because it decides whether the exit page comes from exitport or
    // exitland.
    f.isPortraitGame = portrait;
    f.moreGamesPackage = "settings.package";
    // The delay markers 9 and 99 appear as delays in none of the test documents, so finding one
    // afterwards means the field was not written.
    f.levelCompleteAdDelay = f.levelFailAdDelay = 9;
    f.adtoAdDelay = 99;
    f.shareGPlusUrl = "gplus-setting";
    f.shareTwitterUrl = "twitter-setting";
    f.exitPageUrl = "exit-setting";
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    r->report = ReadConfigFields(doc, f);
    return r;
}

std::string document(const std::string& gdetails, const std::string& rest = "") {
    // Element order here is not the reading order. Any moregame entries in `rest` come after
    // adpref, yet they are read at step 4 and topVideo at step 12.
    return "<gameconfigs><gdetails " + gdetails +
           "/><MainMoreGames linkto=\"com.maker.all\"/>"
           "<moregamepngs FolderLocation=\"http://pics/\"/>"
           "<mg exitport=\"http://exit/port\" exitland=\"http://exit/land\"/>"
           "<share urlFB=\"fb\" urlICON=\"icon\"/><adpref topVideo=\"1\"/>" +
           rest + "</gameconfigs>";
}

const std::string kDetails = "st=\"34_13\" lcaddelay=\"2.5\" lfaddelay=\"1.5\" adtoaddelay=\"40\"";

TEST(ConfigDocumentTest, ACompleteDocumentSetsEveryField) {
    auto r =
        readDocument(document(kDetails,
                              "<ratepopup levelNums=\"2_6\" ratemsg=\"Rate?\" ratecoins=\"5\"/>"
                              "<sharepopup levelNums=\"3\" sharemsg=\"Share?\" sharecoins=\"7\"/>"
                              "<moregame packageID=\"com.a.one\" downloadcoins=\"100\"/>"
                              "<moregame packageID=\"com.b.two\" downloadcoins=\"0\"/>"));
    const ReadXML& f = r->fields;
    EXPECT_TRUE(r->report.complete()) << r->report.error;
    EXPECT_EQ(r->report.steps.size(), 12u);
    EXPECT_EQ(f.otherAdsPlacementsInfo, "34");
    EXPECT_EQ(f.admobPlacementsInfo, "13");
    EXPECT_EQ(f.moreGamesPackage, "com.maker.all");
    EXPECT_EQ(f.moreGamesPopupImageLocation, "http://pics/");
    // Entries keep document order, and a reward of 0 coins is a valid value, not a reason to drop
    // the entry.
    EXPECT_EQ(f.moreGamesPopupBundleIdsValues,
              (std::vector<std::pair<std::string, int>>{{"com.a.one", 100}, {"com.b.two", 0}}));
    EXPECT_FLOAT_EQ(f.levelCompleteAdDelay, 2.5f);
    EXPECT_FLOAT_EQ(f.levelFailAdDelay, 1.5f);
    EXPECT_EQ(f.exitPageUrl, "http://exit/land");
    EXPECT_EQ(f.adtoAdDelay, 40);
    EXPECT_EQ(f.rateLevels, (std::vector<int>{2, 6}));
    EXPECT_EQ(f.rateMessage, "Rate?");
    EXPECT_EQ(f.rateBonus, 5);
    EXPECT_EQ(f.shareLevels, std::vector<int>{3});
    EXPECT_EQ(f.shareBonus, 7);
    EXPECT_TRUE(f.isPrismVideoOnTop);
}

// One row per rule: the document, the step reading stops at (0: none), and what to check.
TEST(ConfigDocumentTest, EdgeCases) {
    using Check = std::function<void(const ReadXML&, const ConfigReadReport&)>;
    // An empty check means that the stopping step is all the row tests. portrait comes last so
    // that landscape rows can leave it out.
    struct Case {
        const char* name;
        std::string xml;
        int stoppedAt;
        Check check;
        bool portrait = false;
    };
    const Case cases[] = {
        {"st without '_' stops at step 1, nothing set",
         document("st=\"34\" lcaddelay=\"2\" lfaddelay=\"2\" adtoaddelay=\"4\""), 1,
         [](const ReadXML& f, const ConfigReadReport&) {
             EXPECT_EQ(f.otherAdsPlacementsInfo, "");
             EXPECT_EQ(f.moreGamesPackage, "settings.package");
             EXPECT_EQ(f.adtoAdDelay, 99);
         }},
        {"st with three parts uses two",
         document("st=\"1_2_3\" lcaddelay=\"2\" lfaddelay=\"2\" adtoaddelay=\"4\""), 0,
         [](const ReadXML& f, const ConfigReadReport&) {
             EXPECT_EQ(f.otherAdsPlacementsInfo, "1");
             EXPECT_EQ(f.admobPlacementsInfo, "2");
         }},
        {"a bad number at step 5 keeps earlier fields and later settings",
         document("st=\"1_2\" lcaddelay=\"3\" lfaddelay=\"1,5\" adtoaddelay=\"4\""), 5,
         [](const ReadXML& f, const ConfigReadReport& r) {
             // Both level delays belong to step 5. lcaddelay is stored as 3 before the comma in
             // lfaddelay fails, so a stopped step can leave part of its fields written.
             EXPECT_EQ(f.moreGamesPackage, "com.maker.all");
             EXPECT_FLOAT_EQ(f.levelCompleteAdDelay, 3);
             EXPECT_FLOAT_EQ(f.levelFailAdDelay, 9);
             EXPECT_EQ(f.exitPageUrl, "exit-setting");
             EXPECT_EQ(f.adtoAdDelay, 99);
             EXPECT_NE(r.error.find("lfaddelay"), std::string::npos) << r.error;
         }},
        {"numbers with spaces and a sign",
         document("st=\"1_2\" lcaddelay=\" +0.25 \" lfaddelay=\"1e1\" adtoaddelay=\" -3\""), 0,
         [](const ReadXML& f, const ConfigReadReport&) {
             EXPECT_FLOAT_EQ(f.levelCompleteAdDelay, 0.25f);
             EXPECT_FLOAT_EQ(f.levelFailAdDelay, 10);
             EXPECT_EQ(f.adtoAdDelay, -3);
         }},
        {"a delay that is not finite stops the reading",
         document("st=\"1_2\" lcaddelay=\"inf\" lfaddelay=\"1\" adtoaddelay=\"3\""),
         5,
         {}},
        {"an int out of range stops the reading",
         document("st=\"1_2\" lcaddelay=\"1\" lfaddelay=\"1\" adtoaddelay=\"99999999999\""),
         7,
         {}},
        {"no ratepopup or sharepopup: empty level lists", document(kDetails), 0,
         [](const ReadXML& f, const ConfigReadReport&) {
             // A missing optional element still counts as a finished step: this row expects all
             // twelve.
             EXPECT_TRUE(f.rateLevels.empty());
             EXPECT_TRUE(f.shareLevels.empty());
         }},
        {"a ratepopup without its message stops at step 10",
         document(kDetails, "<ratepopup levelNums=\"2\" ratecoins=\"5\"/>"), 10,
         [](const ReadXML& f, const ConfigReadReport&) {
             // The levels are stored before the missing message is noticed, so they remain after
             // the stop.
             EXPECT_EQ(f.rateLevels, std::vector<int>{2});
             EXPECT_FALSE(f.isPrismVideoOnTop) << "step 12 not reached";
         }},
        {"an empty level in levelNums stops the reading",
         document(kDetails, "<sharepopup levelNums=\"2__5\" sharemsg=\"m\" sharecoins=\"1\"/>"),
         11,
         {}},
        {"urlWA absent is urlFB; urlgplus and urlTW absent keep their settings", document(kDetails),
         0,
         [](const ReadXML& f, const ConfigReadReport&) {
             // The two kinds of fallback differ: WhatsApp borrows the document's Facebook value,
             // while the others keep what the settings gave them.
             EXPECT_EQ(f.shareWhatsappUrl, "fb");
             EXPECT_EQ(f.shareGPlusUrl, "gplus-setting");
             EXPECT_EQ(f.shareTwitterUrl, "twitter-setting");
         }},
        {"topVideo other than exactly 1",
         "<gameconfigs><gdetails " + kDetails +
             "/><MainMoreGames linkto=\"x\"/><moregamepngs FolderLocation=\"\"/>"
             "<mg exitland=\"\"/><share urlFB=\"\" urlICON=\"\"/><adpref topVideo=\"true\"/>"
             "</gameconfigs>",
         0,
         [](const ReadXML& f, const ConfigReadReport&) {
             EXPECT_FALSE(f.isPrismVideoOnTop);
             // An attribute that is present but empty replaces the setting "exit-setting"; it is
             // not treated as absent.
             EXPECT_EQ(f.exitPageUrl, "") << "an empty exit page";
         }},
        {"a portrait game reads exitport", document(kDetails), 0,
         [](const ReadXML& f, const ConfigReadReport&) {
             EXPECT_EQ(f.exitPageUrl, "http://exit/port");
         },
         true},
        {"duplicate moregame: the first one's coins; nested entries count; bad ids skipped",
         document(kDetails,
                  "<moregame packageID=\"com.a.one\" downloadcoins=\"100\"/>"
                  "<moregame packageID=\"com.a.one\" downloadcoins=\"900\"/>"
                  "<group><moregame packageID=\"com.c.three\" downloadcoins=\"3\"/></group>"
                  "<moregame packageID=\"../../etc/passwd\" downloadcoins=\"5\"/>"
                  "<moregame packageID=\"com.x&#10;y\" downloadcoins=\"5\"/>"),
         0,
         [](const ReadXML& f, const ConfigReadReport& r) {
             // The second com.a.one, with 900 coins, is ignored. The two warnings match the two
             // malformed ids, so the duplicate passes without one.
             EXPECT_EQ(f.moreGamesPopupBundleIdsValues,
                       (std::vector<std::pair<std::string, int>>{{"com.a.one", 100},
                                                                 {"com.c.three", 3}}));
             EXPECT_EQ(r.warnings.size(), 2u);
         }},
        {"a moregame without coins stops at step 4 with the entries before it",
         document(kDetails,
                  "<moregame packageID=\"com.a.one\" downloadcoins=\"1\"/>"
                  "<moregame packageID=\"com.b.two\"/>"),
         4,
         [](const ReadXML& f, const ConfigReadReport&) {
             // com.a.one was already added when com.b.two failed. The delay is still 9 because
             // step 5 was never reached.
             EXPECT_EQ(f.moreGamesPopupBundleIdsValues.size(), 1u);
             EXPECT_FLOAT_EQ(f.levelCompleteAdDelay, 9);
         }},
        {"another root element", "<config><gdetails " + kDetails + "/></config>", 1, {}},
    };
    for (const Case& c : cases) {
        auto r = readDocument(c.xml, c.portrait);
        EXPECT_EQ(r->report.stoppedAt, c.stoppedAt) << c.name << ": " << r->report.error;
        // steps holds finished steps: a stop at 5 leaves 4. The subtraction is unsigned, but it is
        // skipped when stoppedAt is 0 and so cannot wrap.
        EXPECT_EQ(r->report.steps.size(), c.stoppedAt ? c.stoppedAt - 1u : 12u) << c.name;
        // Calling an empty std::function throws, so rows without a check are skipped here.
        if (c.check) c.check(r->fields, r->report);
    }
}

// A dot for decimals whatever the locale, an optional sign and spaces, nothing else.
TEST(ConfigDocumentTest, NumberRules) {
    EXPECT_EQ(parseConfigFloat("2.5"), 2.5f);
    EXPECT_EQ(parseConfigFloat("2,5"), std::nullopt);
    EXPECT_EQ(parseConfigFloat("nan"), std::nullopt);
    EXPECT_EQ(parseConfigInt("+7"), 7);
    // One sign is accepted, not two.
    EXPECT_EQ(parseConfigInt("+-7"), std::nullopt);
    EXPECT_EQ(parseConfigInt("7 coins"), std::nullopt);
    // Empty text is a failure and not zero, so a blank attribute can't pass for a real value.
    EXPECT_EQ(parseConfigInt(""), std::nullopt);
}

TEST(ConfigDocumentTest, MenuAdvertOffer) {
    auto offer = [](const std::string& mpad, bool portrait = false) {
        pugi::xml_document doc;
        doc.load_string(("<gameconfigs>" + mpad + "</gameconfigs>").c_str());
        return readMenuAdOffer(doc, portrait);
    };
    // The parser turns &amp; into &, so the reader sees id=com.brindle.road&x=1 and must end the
    // package id at the &.
    const std::string link = "linkto=\"market://details?id=com.brindle.road&amp;x=1\"";
    // Mixed case in need is accepted as true. With portrait off, the picture comes from img2.
    MenuAdOffer o = offer("<mpad need=\"tRuE\" img1=\"p.jpg\" img2=\"l.jpg\" " + link + "/>");
    EXPECT_TRUE(o.wanted) << o.why;
    EXPECT_EQ(o.packageId, "com.brindle.road");
    EXPECT_EQ(o.imageUrl, "l.jpg");
    EXPECT_FALSE(o.version.has_value());
    EXPECT_EQ(
        offer("<mpad need=\"TRUE\" img1=\"p.jpg\" " + link + " version=\"\"/>", true).imageUrl,
        "p.jpg");
    EXPECT_FALSE(offer("<mpad need=\"1\" img2=\"l.jpg\" " + link + "/>").wanted);
    // A wanted advert without its picture is reported as a fault in the document, unlike a
    // document with no mpad at all.
    EXPECT_TRUE(offer("<mpad need=\"true\" " + link + "/>").documentFault) << "no img2";
    EXPECT_FALSE(offer("").documentFault) << "no mpad is no fault";
    // The id is found after the = even when the link is not a market address.
    EXPECT_EQ(offer("<mpad need=\"true\" img2=\"l\" linkto=\"x=com.a.b\"/>").packageId, "com.a.b");
}

TEST(ConfigDocumentTest, LineOfAnOffset) {
    EXPECT_EQ(lineAt("a\nb\nc", 0), 1);
    EXPECT_EQ(lineAt("a\nb\nc", 4), 3);
    // Offset 5 lies beyond the one-character text. Lines count from 1, so 0 can stand for no line.
    EXPECT_EQ(lineAt("a", 5), 0);
}

}  // namespace
