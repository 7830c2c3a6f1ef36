// A picture decoder whose decodes wait until the test lets them go, to see what goes on while a
// picture decodes. It hands the bytes to `inner` when given one, else decodes n bytes into an
// n x 1 picture (and no bytes into an error).
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "engine/render/picture_decoder.hpp"

class HeldPictureDecoder final : public rh::PictureDecoder {
  public:
    explicit HeldPictureDecoder(std::shared_ptr<const rh::PictureDecoder> inner = nullptr)
        : inner_(std::move(inner)) {}

    rh::PicturePtr decode(std::span<const std::uint8_t> bytes, std::string* error) const override {
        {
            std::unique_lock lock(mutex_);
            ++started_;
            changed_.notify_all();
            changed_.wait(lock, [&] { return released_; });
        }
        if (inner_) return inner_->decode(bytes, error);
        if (bytes.empty()) {
            *error = "no bytes";
            return nullptr;
        }
        auto p = std::make_shared<rh::Picture>();
        p->width = static_cast<int>(bytes.size());
        p->height = 1;
        p->rgba.resize(bytes.size() * 4);
        return p;
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    // Waits until `n` decodes have started; false after 10 s.
    bool started(int n) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return started_ >= n; });
    }
    int startedCount() const {
        std::lock_guard lock(mutex_);
        return started_;
    }

  private:
    std::shared_ptr<const rh::PictureDecoder> inner_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable int started_ = 0;
    bool released_ = false;
};
