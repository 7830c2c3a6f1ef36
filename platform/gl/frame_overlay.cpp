/*
 * Adds up frame times until they total 250 ms, then turns the sums into the overlay's text and
 * starts from zero. Between those moments the earlier text stands.
 */
#include "platform/gl/frame_overlay.hpp"

#include <cstdio>

namespace rh {

void FrameOverlay::recordFrame(const FrameTimes& t) {
    sum_.frameMs += t.frameMs;
    sum_.worldMs += t.worldMs;
    sum_.renderMs += t.renderMs;
    sum_.presentMs += t.presentMs;
    // Counts are overwritten, not summed: the text shows the latest frame's.
    sum_.drawCalls = t.drawCalls;
    sum_.triangles = t.triangles;
    physicsSum_ += physicsMs_;
    // A frame without a new physics time then adds zero.
    physicsMs_ = 0;
    ++frames_;
    if (sum_.frameMs < 250) return;

    const double n = frames_;
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "FPS %.1f   frame %.2f ms\n"
                  "world %.2f ms   physics step %.2f ms\n"
                  "render %.2f ms   present %.2f ms\n"
                  "draws %d   triangles %.1fk",
                  1000.0 * n / sum_.frameMs, sum_.frameMs / n, sum_.worldMs / n, physicsSum_ / n,
                  sum_.renderMs / n, sum_.presentMs / n, sum_.drawCalls,
                  static_cast<double>(sum_.triangles) / 1000.0);
    text_ = buf;
    sum_ = {};
    physicsSum_ = 0;
    frames_ = 0;
}

}  // namespace rh
