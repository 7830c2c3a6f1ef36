// Settings: the shipped file, override files over it, and values that do not read as their kind.
#include <gtest/gtest.h>

#include "engine/app/settings.hpp"
#include "engine/core/log.hpp"

TEST(SettingsTest, OverridesMergeOverTheShippedValuesAndBadValuesFallBack) {
    rh::Settings s;
    std::string error;
    ASSERT_TRUE(s.mergeXml(R"(<settings><adids xmlUrl="" delay="0.5" n="3" on="True"/></settings>)",
                           "shipped", &error))
        << error;
    // Merging works attribute by attribute: xmlUrl and n are replaced, while delay and on are
    // absent here and keep their shipped values.
    ASSERT_TRUE(s.mergeXml(R"(<settings><adids xmlUrl="http://127.0.0.1/c.xml" n="x"/></settings>)",
                           "override", &error));
    EXPECT_EQ(s.getString("adids.xmlUrl"), "http://127.0.0.1/c.xml");
    // The fallback of 9 differs from the stored value, so a failed lookup could not pass
    // unnoticed.
    EXPECT_FLOAT_EQ(s.getFloat("adids.delay", 9), 0.5f);
    EXPECT_TRUE(s.getBool("adids.on"));
    EXPECT_EQ(s.getString("adids.missing", "def"), "def");

    // The capture begins after both merges, because the complaint about a bad value comes when it
    // is read, not when it is merged.
    rh::LogCapture log;
    EXPECT_EQ(s.getInt("adids.n", 7), 7) << "a value that is not a number keeps the default";
    EXPECT_TRUE(log.contains("settings: adids.n = 'x' is not a whole number; using the default"));
}

TEST(SettingsTest, ADocumentThatIsNotSettingsChangesNothing) {
    rh::Settings s;
    s.set("adids.xmlUrl", "kept");
    std::string error;
    // The text breaks off inside a tag. The error names the source given by the caller and the
    // line.
    EXPECT_FALSE(s.mergeXml("<settings><adids xmlUrl='x'", "broken.xml", &error));
    EXPECT_NE(error.find("broken.xml: line 1"), std::string::npos) << error;
    // Well-formed XML, but with a different root element, so it is refused as well.
    EXPECT_FALSE(s.mergeXml("<other/>", "other.xml", &error));
    EXPECT_EQ(s.getString("adids.xmlUrl"), "kept");
}
