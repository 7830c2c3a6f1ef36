// Pictures decoded on the worker: polls never wait while a decode runs (the frame loop goes on),
// results come back on the polling thread in the order they were asked for, a fixed-step run gets
// each one in the poll right after asking, and a job nobody holds is not decoded.
#include "engine/render/picture_decode_worker.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "tests/support/held_picture_decoder.hpp"

namespace {

TEST(PictureDecodeWorkerTest, PollsGoOnWhileADecodeRunsAndResultsComeInOrder) {
    auto decoder = std::make_shared<HeldPictureDecoder>();
    rh::PictureDecodeWorker worker(decoder, false);
    std::vector<std::string> seen;
    const std::thread::id poller = std::this_thread::get_id();
    auto record = [&](const char* name) {
        return [&, name](const rh::PictureDecodeJob& j) {
            EXPECT_EQ(std::this_thread::get_id(), poller);
            seen.push_back(std::string(name) + ":" +
                           (j.picture() ? std::to_string(j.picture()->width) : j.error()));
        };
    };
    rh::PictureDecodeJobPtr a = worker.decode(std::string("abc"));
    rh::PictureDecodeJobPtr dropped = worker.decode(std::string("dropped"));
    rh::PictureDecodeJobPtr b = worker.decode(std::string());
    a->onFinished = record("a");
    b->onFinished = record("b");
    ASSERT_TRUE(decoder->started(1));
    dropped.reset();  // nobody waits for it: it is never decoded
    for (int frame = 0; frame < 100; ++frame) worker.poll();
    EXPECT_FALSE(a->finished()) << "the decode is held, and no poll waited for it";
    EXPECT_TRUE(seen.empty());

    decoder->release();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!b->finished() && std::chrono::steady_clock::now() < until) {
        worker.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a:3", "b:no bytes"}));
    EXPECT_EQ(decoder->startedCount(), 2);
    EXPECT_EQ(worker.pending(), 0u);
}

TEST(PictureDecodeWorkerTest, AFixedStepRunGetsEachPictureInThePollAfterItAsked) {
    auto decoder = std::make_shared<HeldPictureDecoder>();
    rh::PictureDecodeWorker worker(decoder, true);
    rh::PictureDecodeJobPtr job = worker.decode(std::string("abcd"));
    std::thread releaser([&] {
        if (decoder->started(1)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        decoder->release();
    });
    worker.poll();
    releaser.join();
    ASSERT_TRUE(job->finished());
    ASSERT_NE(job->picture(), nullptr);
    EXPECT_EQ(job->picture()->width, 4);
}

}  // namespace
