// The pieces every layout walk shares: a GL window and renderer on SDL's offscreen driver (the
// layout check measures drawn texts; headless runs draw none), and a walk of console lines whose
// `layout-check` answers become fault lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/console/console.hpp"
#include "app/game_app.hpp"
#include "engine/scene/world.hpp"
#include "platform/gl/gl_renderer.hpp"
#include "platform/gl/layout_probe.hpp"
#include "platform/window/sdl_window.hpp"

inline const char* const kShippedLanguages[] = {"English", "Spanish", "French", "German",
                                                "Russian"};

struct OffscreenRenderer {
    std::unique_ptr<rh::SdlWindow> window;
    std::unique_ptr<rh::GlRenderer> renderer;
    // False with *why when this machine cannot make a GL 3.3 window (the test then skips).
    bool open(std::string* why) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        rh::WindowConfig config;
        config.vsync = false;
        window = rh::SdlWindow::open(config, why);
        if (window) renderer = rh::GlRenderer::create(RH_TEST_ASSETS_DIR, why);
        if (!window || !renderer) return false;
        renderer->setViewport(window->viewport());
        return true;
    }
};

// Runs `lines` on `game`'s console in `language` with the renderer measuring texts. Each fault a
// `layout-check` line reports is added, led by the language and the line's number (from 1), when
// `keep` (if given) accepts it. `special` (if given) runs a line itself instead of the console
// when it returns true.
inline void walkLayout(GameApp& game, rh::GlRenderer& renderer, const std::string& language,
                       const std::vector<std::string>& lines, std::vector<std::string>& faults,
                       const std::function<bool(const std::string&)>& special = {},
                       const std::function<bool(const std::string&)>& keep = {}) {
    rh::LayoutProbe probe(renderer, game.world());
    game.world().setService<rh::LayoutProbe>(&probe);
    std::ostringstream out;
    ScriptConsole console(game, out);
    ASSERT_TRUE(console.execute("language " + language)) << out.str();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (special && special(line)) continue;
        out.str({});
        ASSERT_TRUE(console.execute(line))
            << "line " << n + 1 << " (" << line << "): " << out.str();
        if (line.rfind("layout-check", 0) != 0) continue;
        const nlohmann::json answer = nlohmann::json::parse(out.str());
        for (const auto& f : answer.at("faults")) {
            const std::string fault = f.get<std::string>();
            if (!keep || keep(fault))
                faults.push_back(language + ", line " + std::to_string(n + 1) + ": " + fault);
        }
    }
    game.world().setService<rh::LayoutProbe>(nullptr);
}

// All the faults, one a line, for a failure message.
inline std::string faultList(const std::vector<std::string>& faults) {
    std::string all = std::to_string(faults.size()) + " layout faults:\n";
    for (const std::string& f : faults) all += f + "\n";
    return all;
}
