// Serves a sample remote folder on 127.0.0.1 so the whole launch flow can be tried: the
// configuration document (tools/remote-sample/config.xml with {{BASE}} made the server's own
// address), the exit page, and JPEG pictures drawn at start (the menu advert in both
// orientations and one picture per offered game).
//
//   ridgehaul-remote-sample [--port N] [--folder DIR] [--write DIR]
//
// --write saves the pictures into DIR and exits (to look at them).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <httplib.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifndef RH_SOURCE_DIR
// Draws a set of pictures into memory, then either writes them to a folder and exits, or serves
// them from a loopback port beside a configuration document and an exit page. Canvas wraps a
// software surface with simple shapes and encodes the result, and two functions compose the
// adverts and game pictures on it. All drawing is done before the routes are registered, so
// picture requests just copy finished bytes. The two documents are read from disk on every
// request, so edits to them show without a restart.
#define RH_SOURCE_DIR "."
#endif

namespace {

struct Rgb {
    Uint8 r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) {
    // The difference is taken as an int, so a falling channel works too: 200 to 110 at t = 0.5
    // gives 155. t must stay within 0 to 1 for the result to fit a byte.
    auto m = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(x + (y - x) * t); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Owns its surface but borrows the fonts, which must stay open while text is drawn. Shapes paint
// over what is already there, so callers draw from back to front; SDL clips whatever runs past the
// edges.
class Canvas {
  public:
    Canvas(int w, int h, TTF_Font* bold, TTF_Font* plain)
        : s_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)),
          bold_(bold),
          plain_(plain) {}
    ~Canvas() { SDL_FreeSurface(s_); }
    int w() const { return s_->w; }
    int h() const { return s_->h; }

    void gradient(Rgb top, Rgb bottom) {
        // Dividing by h() - 1 gives the last row exactly the bottom colour; the canvas must be at
        // least two rows high.
        for (int y = 0; y < h(); ++y) rect(0, y, w(), 1, mix(top, bottom, y / float(h() - 1)));
    }
    void rect(int x, int y, int w, int h, Rgb c) {
        SDL_Rect r{x, y, w, h};
        SDL_FillRect(s_, &r, SDL_MapRGB(s_->format, c.r, c.g, c.b));
    }
    void disc(int cx, int cy, int radius, Rgb c) {
        for (int dy = -radius; dy <= radius; ++dy) {
            // Half the chord at this row, by Pythagoras: radius 5 at dy = 3 gives sqrt(25 - 9) =
            // 4, so a run of 9 pixels.
            int half = static_cast<int>(std::sqrt(float(radius * radius - dy * dy)));
            rect(cx - half, cy + dy, 2 * half + 1, 1, c);
        }
    }
    // Two crossing bars leave the corners open and a disc fills each. The extra -1 keeps the far
    // discs inside: with x = 0, w = 100 and radius 10 the right centre is 89, and the disc ends at
    // 99. The radius must not exceed half of either side.
    void roundedBox(int x, int y, int w, int h, int radius, Rgb c) {
        rect(x + radius, y, w - 2 * radius, h, c);
        rect(x, y + radius, w, h - 2 * radius, c);
        for (auto [cx, cy] : {std::pair{x + radius, y + radius},
                              {x + w - radius - 1, y + radius},
                              {x + radius, y + h - radius - 1},
                              {x + w - radius - 1, y + h - radius - 1}})
            disc(cx, cy, radius, c);
    }
    // Rolling hills: a sum of two waves from `base` (a fraction of the height) down.
    void hills(float base, float amplitude, float phase, Rgb c) {
        for (int x = 0; x < w(); ++x) {
            float t = x / float(w());
            // The weights 0.6 and 0.4 add up to 1, so the crest stays within base plus or minus
            // amplitude. On a 744 pixel canvas, base 0.62 and amplitude 0.08 keep it between about
            // rows 402 and 521.
            float top = h() * (base - amplitude * (std::sin(t * 6.3f + phase) * 0.6f +
                                                   std::sin(t * 13.1f + phase * 2) * 0.4f));
            rect(x, static_cast<int>(top), 1, h() - static_cast<int>(top), c);
        }
    }
    // A side view of a truck and its trailer, `size` pixels long, wheels on `ground`.
    void truck(int x, int ground, int size, Rgb body) {
        // The parts are laid out on a grid of twentieths of the length, in whole pixels: size 200
        // gives units of 10. A size below 20 makes the unit 0 and the body vanishes.
        const int u = size / 20;
        rect(x, ground - 7 * u, 12 * u, 5 * u, {230, 230, 225});  // trailer
        rect(x + 13 * u, ground - 6 * u, 7 * u, 4 * u, body);     // cab
        rect(x + 15 * u, ground - 8 * u, 4 * u, 3 * u, body);
        rect(x + 16 * u, ground - 7 * u, 2 * u, 2 * u, {170, 214, 236});  // window
        for (int wx : {2 * u, 9 * u, 15 * u, 18 * u}) {
            disc(x + wx, ground - u, u + u / 2, {40, 42, 48});
            disc(x + wx, ground - u, u / 2, {150, 150, 150});
        }
    }
    // Text centred at (cx, cy) in the bold or plain font at `px` pixels.
    void text(const std::string& s, int cx, int cy, int px, Rgb c, bool bold = true) {
        TTF_Font* font = bold ? bold_ : plain_;
        // The fonts are shared by all canvases, so the size is set on every call and no text
        // depends on what was drawn before.
        TTF_SetFontSize(font, px);
        SDL_Surface* t = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{c.r, c.g, c.b, 255});
        if (!t) return;
        SDL_Rect at{cx - t->w / 2, cy - t->h / 2, t->w, t->h};
        SDL_BlitSurface(t, nullptr, s_, &at);
        SDL_FreeSurface(t);
    }
    std::string jpeg() const {
        // A JPEG is never larger than the raw pixels: encode into a buffer of that size.
        std::string bytes(static_cast<std::size_t>(w()) * h() * 4 + 4096, '\0');
        SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 0 tells SDL_image to leave the stream open, since its position afterwards is the
        // encoded length. A failure yields an empty string.
        const bool ok = rw && IMG_SaveJPG_RW(s_, rw, 0, 88) == 0;
        bytes.resize(ok ? static_cast<std::size_t>(SDL_RWtell(rw)) : 0);
        if (rw) SDL_RWclose(rw);
        return bytes;
    }

  private:
    SDL_Surface* s_;
    TTF_Font* bold_;
    TTF_Font* plain_;
};

constexpr Rgb kSkyTop{110, 170, 220}, kSkyLow{200, 228, 240}, kHill{98, 158, 76},
    kHillDark{70, 122, 58}, kRoad{72, 74, 80}, kGold{242, 182, 50}, kInk{31, 42, 56},
    kWhite{255, 255, 255};

std::string menuAdvert(int w, int h, TTF_Font* bold, TTF_Font* plain) {
    Canvas c(w, h, bold, plain);
    const bool portrait = h > w;
    c.gradient(kSkyTop, kSkyLow);
    c.disc(w / 10, h * 2 / 5, std::min(w, h) / 12, {255, 230, 150});
    c.hills(0.62f, 0.08f, 0.5f, kHillDark);
    c.hills(0.72f, 0.05f, 2.0f, kHill);
    const int ground = h * 82 / 100;
    c.rect(0, ground, w, h - ground, kRoad);
    // Dashes half as long as their spacing: a width of 1200 gives 75 pixels of paint every 150.
    // The width must be at least 8, or the step is 0 and the loop never ends.
    for (int x = 0; x < w; x += w / 8) c.rect(x, ground + (h - ground) / 2 - 3, w / 16, 6, kGold);
    c.truck(portrait ? w / 8 : w / 2, ground + 2, portrait ? w * 3 / 4 : w * 2 / 5, {214, 72, 52});
    const int title = portrait ? h / 7 : h / 6;
    c.text("ROAD RUSH", w / 2, title, portrait ? w / 7 : h / 7, kInk);
    c.text("The new truck game from Brindle", w / 2, title + (portrait ? w / 8 : h / 9),
           portrait ? w / 22 : h / 20, kInk, false);
    const int bw = portrait ? w / 2 : w / 4, bh = portrait ? w / 8 : h / 9;
    // This is the button's centre line, so the box below starts half its height higher and the
    // label shares the same centre.
    const int by = portrait ? h * 88 / 100 : h * 90 / 100;
    c.roundedBox(w / 2 - bw / 2, by - bh / 2, bw, bh, bh / 3, kGold);
    c.text("PLAY FREE", w / 2, by, bh / 2, kInk);
    return c.jpeg();
}

std::string gamePicture(const std::string& name, Rgb body, TTF_Font* bold, TTF_Font* plain) {
    Canvas c(256, 256, bold, plain);
    c.gradient(kSkyTop, kSkyLow);
    // The name's length is the phase of the waves, which gives the pictures different hills that
    // stay the same from run to run: 9 for Road Rush, 13 for Harbour Hoist.
    c.hills(0.66f, 0.07f, static_cast<float>(name.size()), kHill);
    c.rect(0, 200, 256, 56, kRoad);
    c.truck(28, 204, 200, body);
    c.text(name, 128, 48, 34, kWhite);
    return c.jpeg();
}

// A file that cannot be opened gives an empty string, so its route answers with an empty body.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream b;
    b << in.rdbuf();
    return b.str();
}

}  // namespace

int main(int argc, char** argv) {
    int port = 8089;
    std::string folder = std::string(RH_SOURCE_DIR) + "/tools/remote-sample";
    std::string writeTo;
    // Options are read in pairs. An unknown name is skipped together with its value, and a last
    // name without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--port")
            port = std::atoi(argv[i + 1]);
        else if (a == "--folder")
            folder = argv[i + 1];
        else if (a == "--write")
            writeTo = argv[i + 1];
    }
    if (TTF_Init() != 0) {
        std::cerr << "remote sample: " << TTF_GetError() << "\n";
        return 1;
    }
    const std::string fonts = std::string(RH_SOURCE_DIR) + "/assets/fonts/";
    TTF_Font* bold = TTF_OpenFont((fonts + "DejaVuSans-Bold.ttf").c_str(), 32);
    TTF_Font* plain = TTF_OpenFont((fonts + "DejaVuSans.ttf").c_str(), 32);
    if (!bold || !plain) {
        std::cerr << "remote sample: cannot open the fonts in " << fonts << "\n";
        return 1;
    }
    // The keys are request paths and, after their last slash, the file names for --write. The
    // handlers refer to the values in this map, so it must outlive the server.
    std::map<std::string, std::string> pictures = {
        {"/menu_ad_landscape.jpg", menuAdvert(1200, 744, bold, plain)},
        {"/menu_ad_portrait.jpg", menuAdvert(676, 1200, bold, plain)},
        {"/pictures/roadrush.jpg", gamePicture("Road Rush", {214, 72, 52}, bold, plain)},
        {"/pictures/harbourhoist.jpg", gamePicture("Harbour Hoist", {52, 110, 200}, bold, plain)},
        {"/pictures/canyoncoach.jpg", gamePicture("Canyon Coach", {230, 150, 40}, bold, plain)},
    };
    if (!writeTo.empty()) {
        for (const auto& [path, bytes] : pictures)
            std::ofstream(writeTo + "/" + path.substr(path.rfind('/') + 1), std::ios::binary)
                << bytes;
        return 0;
    }

    httplib::Server server;
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    server.Get("/config.xml", [&](const httplib::Request&, httplib::Response& res) {
        std::string doc = readFile(folder + "/config.xml");
        // The placeholder is 8 characters long. Searching from the start each time still ends,
        // because the address put in does not contain the placeholder.
        for (std::size_t at; (at = doc.find("{{BASE}}")) != std::string::npos;)
            doc.replace(at, 8, base);
        res.set_content(doc, "application/xml");
    });
    server.Get("/exit.html", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(readFile(folder + "/exit.html"), "text/html");
    });
    for (const auto& [path, bytes] : pictures)
        server.Get(path, [&bytes = bytes](const httplib::Request&, httplib::Response& res) {
            res.set_content(bytes, "image/jpeg");
        });
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::cout << res.status << " " << req.path << std::endl;
    });
    // Printed first because listen() blocks for as long as the server runs.
    std::cout << "serving the sample remote folder on " << base << "\n  ridgehaul --config-url "
              << base << "/config.xml" << std::endl;
    if (!server.listen("127.0.0.1", port)) {
        std::cerr << "remote sample: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    return 0;
}
