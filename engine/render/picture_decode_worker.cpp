#include "engine/render/picture_decode_worker.hpp"

#include <algorithm>
#include <exception>
#include <system_error>

namespace rh {

PictureDecodeWorker::PictureDecodeWorker(std::shared_ptr<const PictureDecoder> decoder,
                                         bool waitInPoll)
    : decoder_(std::move(decoder)), waitInPoll_(waitInPoll) {}

PictureDecodeWorker::~PictureDecodeWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

PictureDecodeJobPtr PictureDecodeWorker::decode(const std::string& bytes) {
    return decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

PictureDecodeJobPtr PictureDecodeWorker::decode(std::vector<std::uint8_t> bytes) {
    auto job = std::make_shared<PictureDecodeJob>();
    jobs_.push_back(job);
    if (!decoder_) {
        job->error_ = "no picture decoder";
        job->done_ = true;
        return job;
    }
    job->bytes_ = std::move(bytes);
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { run(); });
            } catch (const std::system_error& e) {
                job->error_ = std::string("no thread to decode it: ") + e.what();
                job->done_ = true;
                return job;
            }
        }
        queue_.push_back(job);
    }
    wake_.notify_one();
    return job;
}

void PictureDecodeWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        // Taken and let go with the lock held, so poll() sees who holds a job.
        PictureDecodeJobPtr job = queue_.front().lock();
        queue_.pop_front();
        if (!job) continue;
        lock.unlock();
        std::string error;
        PicturePtr picture;
        try {
            picture = decoder_->decode(job->bytes_, &error);
        } catch (const std::exception& e) {  // no memory for the pixels
            error = e.what();
        }
        lock.lock();
        job->picture_ = std::move(picture);
        job->error_ = std::move(error);
        job->bytes_ = {};
        job->done_ = true;
        decoded_.notify_all();
    }
}

void PictureDecodeWorker::poll(bool wait) {
    if (jobs_.empty()) return;
    std::vector<PictureDecodeJobPtr> ready;
    {
        std::unique_lock lock(mutex_);
        // Nobody waits for these any more: dropped, and not decoded if not started.
        std::erase_if(jobs_, [](const PictureDecodeJobPtr& j) { return j.use_count() == 1; });
        if (wait)
            decoded_.wait(lock, [&] {
                return std::all_of(jobs_.begin(), jobs_.end(),
                                   [](const PictureDecodeJobPtr& j) { return j->done_; });
            });
        // In the order they were asked for: a job finishes only after the ones before it.
        auto firstBusy = std::find_if(jobs_.begin(), jobs_.end(),
                                      [](const PictureDecodeJobPtr& j) { return !j->done_; });
        ready.assign(jobs_.begin(), firstBusy);
        jobs_.erase(jobs_.begin(), firstBusy);
    }
    // Callbacks may ask for new decodes: they wait for the next poll.
    for (const PictureDecodeJobPtr& job : ready) {
        job->finished_ = true;
        if (auto callback = std::move(job->onFinished)) callback(*job);
    }
}

}  // namespace rh
