// What the network can hand the game at start-up, at its worst: reading a configuration document
// of the 4 MiB download limit full of distinct more-games entries (target: at most 0.5 s), and
// pictures as a server could send them: a scan flood refused (4096 x 4096 as probed, and 2048 x
// 2048, under the size limit), against decoding the most a downloaded picture may be (2048 x 2048
// with 100 scans, the worst repeating a refinement scan) and an ordinary progressive one.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>
#include <string>

#include "game/remoteconfig/config_document.hpp"
#include "game/remoteconfig/read_xml.hpp"
#include "platform/sdl/sdl_picture_decoder.hpp"
#include "tests/support/scan_flood_jpeg.hpp"

namespace {

constexpr std::size_t kDownloadLimit = 4u << 20;

std::string largeDocument() {
    std::string doc =
        "<?xml version=\"1.0\"?>\n<gameconfigs>\n"
        " <gdetails st=\"34_13\" lcaddelay=\"2.5\" lfaddelay=\"1.5\" adtoaddelay=\"40\"/>\n"
        " <MainMoreGames linkto=\"com.brindle.games\"/>\n"
        " <moregamepngs FolderLocation=\"http://127.0.0.1:1/p/\"/>\n"
        " <mg exitport=\"\" exitland=\"\"/>\n"
        " <share urlFB=\"http://fb.example/rh\" urlICON=\"http://icon.example/rh.png\"/>\n"
        " <adpref topVideo=\"1\"/>\n";
    const std::string end = "</gameconfigs>\n";
    for (int i = 0;; ++i) {
        const std::string entry = "<moregame packageID=\"com.b.g" + std::to_string(i) +
                                  "\" downloadcoins=\"" + std::to_string(i % 500) + "\"/>\n";
        if (doc.size() + entry.size() + end.size() > kDownloadLimit) break;
        doc += entry;
    }
    return doc + end;
}

void BM_ReadLargeDocument(benchmark::State& state) {
    const std::string text = largeDocument();
    std::size_t games = 0;
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(text.data(), text.size());
        ReadXML fields;
        ConfigReadReport report = ReadConfigFields(doc, fields);
        games = fields.moreGamesPopupBundleIdsValues.size();
        benchmark::DoNotOptimize(report);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["games"] = static_cast<double>(games);
}
BENCHMARK(BM_ReadLargeDocument)->Unit(benchmark::kMillisecond);

// A picture decoded as a downloaded one, by its side and the scan repeated how often.
void BM_DownloadedPicture(benchmark::State& state, int side, int scan, int extra) {
    const std::string bytes = withRepeatedScan(progressiveJpeg(side, side), scan, extra);
    const rh::SdlPictureDecoder decoder;
    bool decoded = false;
    for (auto _ : state) {
        std::string error;
        rh::PicturePtr p = decoder.decode(
            {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, &error);
        decoded = p != nullptr;
        benchmark::DoNotOptimize(p);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["decoded"] = decoded;
}
BENCHMARK_CAPTURE(BM_DownloadedPicture, scan_flood_4096, 4096, 2, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DownloadedPicture, scan_flood_2048, 2048, 2, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DownloadedPicture, scans_at_limit_2048, 2048, 9, 90)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DownloadedPicture, progressive_2048, 2048, 0, 0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
