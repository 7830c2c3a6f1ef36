// The install count's HTTP GET (HttpGetService) over the game's downloader: the same limits and
// address checks as every other transfer, the outcome on the main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/net/downloader.hpp"
#include "game/ads/http_get.hpp"

class DownloaderHttpGet final : public HttpGetService {
  public:
    explicit DownloaderHttpGet(rh::Downloader& downloader) : downloader_(downloader) {}

    void get(const std::string& url, std::function<void(bool ok)> done) override {
        std::erase_if(inFlight_, [](const rh::DownloadPtr& d) { return d->finished(); });
        rh::DownloadPtr d = downloader_.fetch(url);
        d->onFinished = [done = std::move(done)](const rh::DownloadResult& r) {
            if (done) done(r.ok);
        };
        inFlight_.push_back(std::move(d));
    }

  private:
    rh::Downloader& downloader_;
    std::vector<rh::DownloadPtr> inFlight_;  // held: a dropped download is cancelled
};
