// The texts the advert services show in the player's language: the rewarded video's loading
// spinner and the coin video's toast, read from the shipped language table.
#include <gtest/gtest.h>

#include <optional>

#include "engine/assets/assets.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/localisation/text_reader.hpp"
#include "tests/support/ads_world.hpp"

namespace {

// Asks for one coin video per language column and compares the recorded helper calls with that
// language's words. Each pass builds a new AdsWorld, whose start callback provides the language
// table's services; the column is chosen after that and before the request, because the spinner's
// words are fixed by the request itself. Reporting the video's success then has to bring up the
// toast.
TEST(AdvertTextsTest, TheSpinnerAndTheCoinToastSpeakEveryLanguage) {
    struct Case {
        int column;
        std::string wait, loading, toast;
    };
    const Case cases[] = {
        {0, "Please Wait", "Loading video", "Congratulations you got 500 Coins.."},
        {1, "Espera, por favor", "Cargando vídeo", "¡Enhorabuena! Has ganado 500 monedas"},
        {2, "Veuillez patienter", "Chargement de la vidéo", "Bravo, vous avez gagné 500 pièces !"},
        {3, "Bitte warten", "Video wird geladen", "Glückwunsch, du hast 500 Münzen bekommen!"},
        {4, "Подождите", "Загрузка видео", "Поздравляем, вы получили 500 монет!"},
    };
    // Opened once and lent by address to the world of each pass, so it has to outlive them all.
    std::optional<rh::Assets> assets = rh::Assets::open(RH_TEST_ASSETS_DIR, nullptr);
    ASSERT_TRUE(assets);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        AdsWorld w;
        // The asset service is set before the two language components are added, so it is there
        // whenever they look for it.
        w.start(false, [&](rh::World& world) {
            world.setService<rh::Assets>(&*assets);
            rh::SceneObject& host = world.createObject("Languages");
            host.add<Localization::TextReader>();
            host.add<LanguageHandler>();
        });
        // The table is static and outlives the worlds: a reload that appended instead of replacing
        // would give 10 on the second pass.
        ASSERT_EQ(Localization::TextReader::allLanguages.size(), 5u);
        LanguageHandler::setCurrentLanguageIndex(c.column);

        w.ads().ShowRewardedVideo(RewardType::Coins);  // the first network loads behind the spinner
        EXPECT_TRUE(w.helper.called("showLoading(" + c.wait + ", " + c.loading + ")"))
            << ::testing::PrintToString(w.helper.calls);
        w.ads().VideoRewardSuccess();
        w.frames(2);
        EXPECT_TRUE(w.helper.called("showMessage(" + c.toast + ")"))
            << ::testing::PrintToString(w.helper.calls);
    }
}

}  // namespace
