// Pictures are decoded only after their header's size is checked: a small file claiming a huge
// size is refused before a byte of pixels is allocated. A JPEG's scans are counted first too: a
// few megabytes of repeated scans would keep a decoder busy for minutes.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/sdl/image_library.hpp"
#include "platform/sdl/picture_size.hpp"
#include "platform/sdl/sdl_picture_decoder.hpp"
#include "tests/support/scan_flood_jpeg.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_pictures.hpp"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::span<const std::uint8_t> asBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Overwrites four bytes in place, highest first, so the string must already reach past at + 3:
// 30000 is 0x7530 and goes in as 00 00 75 30.
void putBe32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// A small picture written by SDL in each format the decoder takes.
std::string written(const fs::path& dir, const char* format) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 80, 20, 255));
    const fs::path file = dir / (std::string("picture.") + format);
    if (std::string(format) == "png") IMG_SavePNG(s, file.c_str());
    if (std::string(format) == "jpg") IMG_SaveJPG(s, file.c_str(), 90);
    if (std::string(format) == "bmp") SDL_SaveBMP(s, file.c_str());
    SDL_FreeSurface(s);
    return readFile(file);
}

TEST(PictureDecode, ClaimedSizesBeyondTheLimitAreRefusedBeforeDecoding) {
    TempDir dir;
    for (const char* format : {"png", "jpg", "bmp"}) {
        SCOPED_TRACE(format);
        const std::string bytes = written(dir.path(), format);
        std::string error;
        SDL_Surface* s = rh::decodePicture(asBytes(bytes), &error);
        ASSERT_NE(s, nullptr) << error;
        EXPECT_EQ(s->w, 40);
        EXPECT_EQ(s->h, 30);
        SDL_FreeSurface(s);
    }

    const std::string png = written(dir.path(), "png");
    // A PNG opens with an 8-byte signature, then the first chunk's 4-byte length and 4-byte type,
    // which puts the width at offset 16 and the height at 20. The checksum stays that of the 40 x
    // 30 picture.
    const auto pngOf = [&](std::uint32_t w, std::uint32_t h) {
        std::string out = png;
        putBe32(out, 16, w);
        putBe32(out, 20, h);
        return out;
    };
    std::string jpeg = written(dir.path(), "jpg");
    // After the marker ff c0 come two bytes of length and one of precision, so height and width
    // fill i + 5 to i + 8; four ff bytes make both 65535. The search starts at 2 to pass the
    // file's opening marker.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i)  // the frame header's height and width
        if (static_cast<unsigned char>(jpeg[i]) == 0xff &&
            static_cast<unsigned char>(jpeg[i + 1]) == 0xc0) {
            for (std::size_t b = i + 5; b < i + 9; ++b) jpeg[b] = static_cast<char>(0xff);
            break;
        }
    std::string bmp = written(dir.path(), "bmp");
    // BMP keeps the width low byte first at offsets 18 to 21. With 0x7f on top it stays positive
    // as a signed number, and 40 turns into 0x7f000028.
    bmp[21] = 0x7f;  // the width's top byte
    // 8193 x 1 is few pixels, so its refusal must come from the length of a side; 4097 x 4097 has
    // shorter sides but 16785409 pixels. Twelve bytes of PNG end before the width.
    const struct {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"30000 x 30000", pngOf(30000, 30000), "says it is 30000 x 30000 pixels"},
        {"one side too long", pngOf(8193, 1), "8193 x 1"},
        {"too many pixels", pngOf(4097, 4097), "4097 x 4097"},
        {"no pixels", pngOf(0, 10), "0 x 10"},
        {"jpeg", jpeg, "65535 x 65535"},
        {"bmp", bmp, "x 30 pixels"},
        {"cut short", png.substr(0, 12), "PNG header is damaged"},
        {"text", "not a picture at all", "not a PNG, JPEG or BMP picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(rh::decodePicture(asBytes(c.bytes), &error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }

    // Files go through the same check, and the error names the file.
    const fs::path big = dir.path() / "big.png";
    std::ofstream(big, std::ios::binary) << pngOf(30000, 30000);
    std::string error;
    EXPECT_EQ(rh::loadPicture(big, &error), nullptr);
    // Searching backwards from position 0 can match at the start and nowhere else, so 0 means the
    // error begins with the path.
    EXPECT_EQ(error.rfind(big.string() + ": the picture says it is 30000 x 30000", 0), 0u) << error;
}

// What a picture from the network may be: its own size up to 2048 a side, and the scans of an
// ordinary progressive file with room to spare.
TEST(PictureDecode, DownloadedPicturesPastTheirSizeOrScanLimitAreRefused) {
    const std::string progressive = progressiveJpeg(64, 48);
    const struct {
        const char* what;
        std::string bytes;
        const char* error;  // nullptr: decoded, at its own size
        int width, height;
    } cases[] = {
        {"progressive", progressive, nullptr, 64, 48},
        {"100 scans", withRepeatedScan(progressive, 9, 90), nullptr, 64, 48},
        {"101 scans", withRepeatedScan(progressive, 9, 91), "has 101 scans", 0, 0},
        {"a scan flood", withRepeatedScan(progressive, 2, 125000), "has 125010 scans", 0, 0},
        {"2048 a side", encodedPicture(2048, 4, PictureFormat::Png), nullptr, 2048, 4},
        {"2049 a side", encodedPicture(2049, 4, PictureFormat::Png), "2049 x 4 pixels", 0, 0},
        {"2048 x 2049 jpeg", encodedPicture(2048, 2049), "2048 x 2049 pixels", 0, 0},
    };
    const rh::SdlPictureDecoder downloaded;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty());
        std::string error;
        rh::PicturePtr p = downloaded.decode(asBytes(c.bytes), &error);
        if (c.error) {
            EXPECT_EQ(p, nullptr);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        } else {
            ASSERT_NE(p, nullptr) << error;
            EXPECT_EQ(p->width, c.width);
            EXPECT_EQ(p->height, c.height);
            EXPECT_EQ(p->rgba.size(), static_cast<std::size_t>(c.width) * c.height * 4);
        }
    }
}

}  // namespace
