/*
 * Drives libcurl transfers to memory or to a file and reports each outcome from poll(). A started
 * transfer sits in running_ while libcurl feeds its bytes through onData() into the body or a
 * temporary file. Once libcurl reports it done, finish() settles the result and queues it in
 * pending_, where transfers refused at the start land directly through fail(). poll() then empties
 * pending_, marks those downloads finished and runs their callbacks. The easy handle belongs to
 * the Download and the multi handle to the Downloader, so an easy handle must leave the multi
 * handle before its Download is destroyed.
 */
#include "engine/net/downloader.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/app/settings.hpp"
#include "engine/core/log.hpp"
#include "engine/net/curl_library.hpp"
#include "engine/net/url_text.hpp"

namespace rh {
namespace {

constexpr const char* kUserAgent = "RidgeHaul/0.1";

// libcurl, opened and set up on the first transfer; null with *error when it cannot be.
const CurlLibrary* curlLibrary(std::string* error) {
    const CurlLibrary* curl = runTimeLibrary<CurlLibrary>(error);
    static std::once_flag once;
    // A failed load leaves the once flag unused, so global_init still runs when a later call does
    // get the library.
    if (curl) std::call_once(once, [curl] { curl->global_init(CURL_GLOBAL_DEFAULT); });
    return curl;
}

// Rounds to whole milliseconds but never below 1: 0.0004 s would round to 0, which libcurl takes
// as "use the default" for the connect timeout and "no limit" for the total one.
long milliseconds(double seconds) {
    return static_cast<long>(std::max(1.0, std::round(seconds * 1000)));
}

}  // namespace

std::size_t Download::onData(char* data, std::size_t size, std::size_t count, void* self) {
    const std::size_t n = size * count;
    // A short count makes libcurl end the transfer.
    return static_cast<Download*>(self)->write(data, n) ? n : 0;
}

bool Download::write(const char* data, std::size_t n) {
    // The cap counts bytes as they arrive, so it also holds when the server announces no length.
    // Reaching it exactly is allowed: with a cap of 4194304 and 4190000 received, a chunk of 4304
    // passes and one of 4305 ends the transfer.
    if (received_ + n > maxBytes_) {
        tooLarge_ = true;
        return false;
    }
    received_ += n;
    if (!out_) {
        result_.body.append(data, n);
        return true;
    }
    if (std::fwrite(data, 1, n, out_) == n) return true;
    writeFailed_ = true;
    return false;
}

Download::~Download() {
    // A non-null easy_ means libcurl was loaded, so the lookup needs no check here.
    if (easy_) curlLibrary(nullptr)->easy_cleanup(static_cast<CURL*>(easy_));
    closeFile(false);
}

// Safe to call again: the first call clears both out_ and temporary_, so the one from the
// destructor returns at once after a finished transfer.
void Download::closeFile(bool keep) {
    if (!out_ && temporary_.empty()) return;
    bool written = true;
    // fclose flushes what stdio still buffers, so a full disk may show up only here. It comes
    // first in the condition so that the file is closed even after a failed write.
    if (out_) written = std::fclose(out_) == 0 && !writeFailed_;
    out_ = nullptr;
    std::error_code ec;
    if (keep && written) {
        std::filesystem::rename(temporary_, destination_, ec);
        if (ec) {
            result_.ok = false;
            result_.error = "cannot move the download into place: " + ec.message();
        }
    } else if (keep) {
        result_.ok = false;
        result_.error = "cannot write '" + destination_.string() + "'";
    }
    if (!keep || !written || ec) std::filesystem::remove(temporary_, ec);
    temporary_.clear();
}

namespace {

constexpr const char* kPartInfix = ".part-";
constexpr std::size_t kPartSuffix = 6;  // mkstemp's XXXXXX

std::filesystem::path temporaryFor(const std::filesystem::path& destination) {
    // The same folder keeps the later rename within one file system, where it can replace the
    // destination in a single step.
    return destination.parent_path() /
           ("." + destination.filename().string() + kPartInfix + std::string(kPartSuffix, 'X'));
}

bool isTemporaryName(std::string_view name) {
    // Searches from the end, as the destination's own name may contain the infix too. For
    // ".a.zip.part-Ab12Cd" the infix is at 6 and 6 + 6 + 6 gives the full length of 18; an infix
    // at 1 would mean an empty destination name.
    const std::size_t infix = name.rfind(kPartInfix);
    return name.size() > 1 && name[0] == '.' && infix != std::string_view::npos && infix > 1 &&
           name.size() == infix + std::strlen(kPartInfix) + kPartSuffix;
}

}  // namespace

std::vector<std::string> removeDownloadLeftovers(const std::filesystem::path& folder) {
    std::vector<std::string> removed;
    std::error_code ec;
    // Errors go to ec instead of being thrown: a folder that cannot be opened gives an empty list,
    // and a failing step ends the loop.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code kind;
        if (!isTemporaryName(name) ||
            it->symlink_status(kind).type() != std::filesystem::file_type::regular)
            continue;
        if (std::filesystem::remove(it->path(), kind)) removed.push_back(name);
    }
    if (!removed.empty())
        Log::info("downloads: removed " + std::to_string(removed.size()) +
                  " unfinished download(s) in " + folder.string());
    return removed;
}

DownloadLimits DownloadLimits::fromSettings(const Settings& s) {
    DownloadLimits d;
    auto seconds = [&](const char* key, double& field) {
        double v = s.getFloat(key, static_cast<float>(field));
        // Written as the accepted range so that NaN, which fails both comparisons, also ends in
        // the warning and keeps the default.
        if (v > 0 && v <= 600)
            field = v;
        else
            Log::warning(std::string("settings: ") + key + " must be in (0, 600] seconds");
    };
    seconds("downloads.connectTimeout", d.connectTimeout);
    seconds("downloads.totalTimeout", d.totalTimeout);
    int bytes = s.getInt("downloads.maxBytes", static_cast<int>(d.maxBytes));
    if (bytes > 0)
        d.maxBytes = static_cast<std::uint64_t>(bytes);
    else
        Log::warning("settings: downloads.maxBytes must be a positive number of bytes");
    int redirects = s.getInt("downloads.maxRedirects", d.maxRedirects);
    if (redirects >= 0 && redirects <= 20)
        d.maxRedirects = redirects;
    else
        Log::warning("settings: downloads.maxRedirects must be from 0 to 20");
    return d;
}

Downloader::Downloader(std::function<DownloadLimits()> limits) : limits_(std::move(limits)) {}

Downloader::~Downloader() {
    if (!multi_) return;  // never started a transfer: libcurl may not even be loaded
    const CurlLibrary* curl = curlLibrary(nullptr);
    // libcurl wants easy handles detached before they or the multi handle are cleaned up. A
    // download its caller still holds outlives this loop, stays unfinished and frees its easy
    // handle in its own destructor.
    for (const DownloadPtr& d : running_)
        curl->multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(d->easy_));
    running_.clear();
    pending_.clear();
    curl->multi_cleanup(static_cast<CURLM*>(multi_));
}

DownloadPtr Downloader::fetch(const std::string& url) {
    return start(url, nullptr);
}

DownloadPtr Downloader::fetchToFile(const std::string& url,
                                    const std::filesystem::path& destination) {
    return start(url, &destination);
}

// Returns a usable handle on failure too. Errors wait in pending_ until the next poll(), which
// leaves the caller time to set onFinished.
DownloadPtr Downloader::start(const std::string& url, const std::filesystem::path* destination) {
    DownloadPtr d(new Download());
    d->url_ = url;
    std::string why;
    if (!isFetchableUrl(url, &why)) {
        fail(d, why);
        return d;
    }
    const DownloadLimits limits = limits_ ? limits_() : DownloadLimits{};
    d->maxBytes_ = limits.maxBytes;
    if (destination) {
        d->destination_ = *destination;
        std::string name = temporaryFor(*destination).string();
        // mkstemp creates the file and writes the chosen name over the X's, hence the writable
        // copy.
        int fd = mkstemp(name.data());
        if (fd < 0 || !(d->out_ = fdopen(fd, "wb"))) {
            // temporary_ is not set yet, so closeFile() would not find this file and it has to be
            // removed here.
            if (fd >= 0) {
                close(fd);
                std::filesystem::remove(name);
            }
            fail(d, "cannot create a file next to '" + destination->string() + "'");
            return d;
        }
        d->temporary_ = name;
    }
    const CurlLibrary* curl = curlLibrary(&why);
    if (curl && !multi_) multi_ = curl->multi_init();
    CURL* easy = multi_ ? curl->easy_init() : nullptr;
    if (!easy) {
        fail(d, curl ? "the transfer cannot be started" : why);
        return d;
    }
    // From here on the Download's destructor frees the handle, also when adding it to the multi
    // handle fails.
    d->easy_ = easy;
    curl->easy_setopt(easy, CURLOPT_URL, url.c_str());
    // libcurl keeps raw pointers to the Download and its error buffer, so the object must stay at
    // this address until the handle is detached; running_ holds a reference meanwhile.
    curl->easy_setopt(easy, CURLOPT_PRIVATE, d.get());
    curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, Download::onData);
    curl->easy_setopt(easy, CURLOPT_WRITEDATA, d.get());
    curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, d->errorText_);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
    curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(limits.connectTimeout));
    curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds(limits.totalTimeout));
    // Lets libcurl refuse early when the announced size is over the cap; write() enforces it for
    // the rest.
    curl->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl->easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
    if (curl->multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        fail(d, "the transfer cannot be started");
        return d;
    }
    running_.push_back(d);
    return d;
}

void Downloader::fail(const DownloadPtr& d, std::string error) {
    d->result_.ok = false;
    d->result_.error = std::move(error);
    d->closeFile(false);
    pending_.push_back(d);
}

void Downloader::finish(const DownloadPtr& d, int code) {
    const CurlLibrary* curl = curlLibrary(nullptr);  // loaded: the download was started
    CURL* easy = static_cast<CURL*>(d->easy_);
    curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &d->result_.httpStatus);
    const long status = d->result_.httpStatus;
    DownloadResult& r = d->result_;
    // An HTTP error page is a successful transfer to libcurl, so a 404 arrives with CURLE_OK and
    // only the status tells it apart.
    if (code == CURLE_OK && status >= 200 && status < 300) {
        // Set before closeFile(), which turns it back to false when the file cannot be written or
        // moved.
        r.ok = true;
        d->closeFile(true);
    } else {
        r.ok = false;
        // The flags come before libcurl's own text: a refused chunk reaches it only as a generic
        // write error, which would hide the real reason.
        if (d->tooLarge_ || code == CURLE_FILESIZE_EXCEEDED)
            r.error = "larger than " + std::to_string(d->maxBytes_) + " bytes";
        else if (d->writeFailed_)
            r.error = "cannot write '" + d->destination_.string() + "'";
        else if (code == CURLE_OK)
            r.error = "HTTP " + std::to_string(status);
        else if (d->errorText_[0])
            r.error = d->errorText_;
        else
            r.error = curl->easy_strerror(static_cast<CURLcode>(code));
        // Drops a partial body or an error page so that a failed result carries no content.
        r.body.clear();
        d->closeFile(false);
    }
    curl->multi_remove_handle(static_cast<CURLM*>(multi_), easy);
    pending_.push_back(d);
}

void Downloader::poll(double waitSeconds) {
    CURLM* multi = static_cast<CURLM*>(multi_);
    // Only transfers handed to libcurl are running, so it is loaded whenever there are any.
    const CurlLibrary* curl = running_.empty() ? nullptr : curlLibrary(nullptr);
    // Nobody waits for these any more: end them (their temporary files go with them).
    std::erase_if(running_, [&](const DownloadPtr& d) {
        // A count of 1 means running_ holds the last reference. Erasing it destroys the Download,
        // and its onFinished never runs.
        if (d.use_count() > 1) return false;
        curl->multi_remove_handle(multi, static_cast<CURL*>(d->easy_));
        return true;
    });
    auto drive = [&] {
        int still = 0;
        curl->multi_perform(multi, &still);
        int left = 0;
        // One multi_perform can complete several transfers, so the queue is read until it is
        // empty.
        while (CURLMsg* m = curl->multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(running_.begin(), running_.end(), [&](const DownloadPtr& d) {
                return d->easy_ == m->easy_handle;
            });
            if (it == running_.end()) continue;
            // A copy, not a reference: erasing the entry would otherwise leave finish() with a
            // dangling handle.
            DownloadPtr d = *it;
            running_.erase(it);
            finish(d, m->data.result);
        }
    };
    if (!running_.empty()) {
        drive();
        // Waits only if the first pass left something running; 0.016 s becomes 16 ms. The second
        // pass handles what arrived during the wait.
        if (!running_.empty() && waitSeconds > 0) {
            curl->multi_poll(multi, nullptr, 0, static_cast<int>(waitSeconds * 1000), nullptr);
            drive();
        }
    }
    // Callbacks may start new downloads: finish a snapshot.
    std::vector<DownloadPtr> done;
    // A download that fails inside a callback lands in the now empty pending_ and is reported by
    // the next poll().
    done.swap(pending_);
    for (const DownloadPtr& d : done) {
        // Set before the callback, so code it runs already sees the download as finished.
        d->finished_ = true;
        // Moving the callback out lets go of what it captured once the call returns, even if the
        // caller keeps the handle.
        if (auto callback = std::move(d->onFinished)) callback(d->result_);
    }
}

}  // namespace rh
