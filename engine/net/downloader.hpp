// Web transfers that never block the frame: libcurl's multi interface, driven once per frame in
// the world's completions phase (World::addFrameService). Every transfer has a connect timeout,
// a total timeout, a size cap and a bounded number of redirects; only http and https addresses
// are fetched (redirects included) and https checks the certificate and the host name. libcurl
// is opened on the first transfer; when it cannot be, transfers fail with the loader's message.
//
//   DownloadPtr d = downloader.fetch(url);
//   auto finished = [d] { return d->finished(); };
//   co_await rh::WaitUntil(finished);
//   if (d->result().ok) use(d->result().body);
//
// A download finishes (finished() turns true, onFinished runs) on the main thread inside poll(),
// also when it failed before any request was made (a refused address). Dropping every handle to
// an unfinished download cancels it. A file download writes to a hidden temporary file next to
// its destination and renames it over the destination only when the whole body arrived: the
// destination never holds a partial file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rh {

class Settings;

struct DownloadLimits {
    double connectTimeout = 3;  // seconds to reach the server (name lookup and TLS included)
    double totalTimeout = 8;    // seconds for the whole transfer
    std::uint64_t maxBytes = 4u << 20;
    int maxRedirects = 5;

    // The settings group "downloads" (connectTimeout, totalTimeout, maxBytes, maxRedirects); a
    // value out of its range gets a warning and the default above.
    static DownloadLimits fromSettings(const Settings& settings);
};

struct DownloadResult {
    bool ok = false;
    std::string error;    // one line when not ok
    long httpStatus = 0;  // of the last response; 0 when none came
    std::string body;     // memory downloads
};

class Download {
  public:
    ~Download();
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;

    bool finished() const { return finished_; }
    const DownloadResult& result() const { return result_; }
    const std::string& url() const { return url_; }
    // Runs once, on the main thread, when the download finishes. It must not hold the download's
    // own handle (that would keep an abandoned download alive).
    std::function<void(const DownloadResult&)> onFinished;

  private:
    friend class Downloader;
    Download() = default;
    static std::size_t onData(char* data, std::size_t size, std::size_t count, void* self);
    bool write(const char* data, std::size_t n);
    // Ends the file of a file download: renamed into place when `keep`, else removed.
    void closeFile(bool keep);

    std::string url_;
    std::filesystem::path destination_, temporary_;
    std::FILE* out_ = nullptr;
    void* easy_ = nullptr;  // CURL*
    std::uint64_t received_ = 0, maxBytes_ = 0;
    bool tooLarge_ = false, writeFailed_ = false, finished_ = false;
    char errorText_[256] = {};
    DownloadResult result_;
};

using DownloadPtr = std::shared_ptr<Download>;

// Removes the hidden temporary files (".NAME.part-XXXXXX") that file downloads into `folder` left
// when the game was killed mid-way; regular files only, nothing followed. Call it while no
// download into the folder runs (at start-up, with the data folder locked). The names removed.
std::vector<std::string> removeDownloadLeftovers(const std::filesystem::path& folder);

class Downloader {
  public:
    // `limits` is asked at the start of every transfer (so settings changed at run time apply).
    explicit Downloader(std::function<DownloadLimits()> limits = {});
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    DownloadPtr fetch(const std::string& url);  // the body in result().body
    DownloadPtr fetchToFile(const std::string& url, const std::filesystem::path& destination);

    // Moves the transfers on and finishes those that are done. While any is in flight it may
    // wait up to `waitSeconds` for network activity (headless runs, so game time does not
    // outrun the network; windowed frames pass 0).
    void poll(double waitSeconds = 0);
    std::size_t inFlight() const { return running_.size() + pending_.size(); }

  private:
    DownloadPtr start(const std::string& url, const std::filesystem::path* destination);
    void finish(const DownloadPtr& d, int curlCode);
    void fail(const DownloadPtr& d, std::string error);

    std::function<DownloadLimits()> limits_;
    void* multi_ = nullptr;             // CURLM*
    std::vector<DownloadPtr> running_;  // handed to curl
    std::vector<DownloadPtr> pending_;  // done, waiting for the next poll to finish them
};

}  // namespace rh
