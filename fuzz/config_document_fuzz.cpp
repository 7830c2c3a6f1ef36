// Configuration documents: any bytes are read step by step (or refused) with the game's reader,
// and the menu advert and its cache rule decide on what was read, never a crash.
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "game/remoteconfig/config_document.hpp"
#include "game/remoteconfig/menu_ad_plan.hpp"
#include "game/remoteconfig/package_ids.hpp"
#include "game/remoteconfig/read_xml.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document doc;
    const bool portrait = size > 0 && (data[0] & 1);
    if (!doc.load_buffer(data, size)) return 0;
    ReadXML fields;
    fields.isPortraitGame = portrait;
    const ConfigReadReport report = ReadConfigFields(doc, fields);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)lineAt(text, report.errorOffset);
    for (const auto& [id, coins] : fields.moreGamesPopupBundleIdsValues)
        if (!isReverseDomainId(id)) __builtin_trap();  // only package ids reach store links
    const MenuAdOffer offer = readMenuAdOffer(doc, portrait);
    if (offer.wanted) {
        if (!isReverseDomainId(offer.packageId)) __builtin_trap();
        const std::chrono::year_month_day today{std::chrono::year(2026), std::chrono::month(12),
                                                std::chrono::day(24)};
        (void)planMenuAd(offer.version.value_or(""), fields.menuAdVersion, true, offer.version,
                         today);
    }
    return 0;
}
