// Progressive JPEG pictures made with libjpeg, and scan floods made from them: one scan segment
// spliced in again and again (the encoder itself refuses a scan script that repeats a scan,
// while a decoder reads every scan it finds, each over every block of the picture).
#pragma once

#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// A w x h progressive JPEG (libjpeg's usual ten scans) of a smooth colour ramp.
inline std::string progressiveJpeg(int w, int h) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
    while (c.next_scanline < c.image_height) {
        for (std::size_t x = 0; x < row.size(); ++x)
            row[x] = static_cast<unsigned char>((x / 3 + c.next_scanline) & 255);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::string bytes(reinterpret_cast<char*>(out), size);
    jpeg_destroy_compress(&c);
    std::free(out);
    return bytes;
}

// `jpeg` with its scan number `scan` (from 0) repeated `extra` more times in place.
inline std::string withRepeatedScan(const std::string& jpeg, int scan, int extra) {
    std::vector<std::size_t> starts;  // of each scan's header (FF DA)
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (static_cast<unsigned char>(jpeg[i]) == 0xff &&
            static_cast<unsigned char>(jpeg[i + 1]) == 0xda)
            starts.push_back(i);
    if (scan < 0 || static_cast<std::size_t>(scan) >= starts.size() || jpeg.size() < 2) return {};
    // A scan runs to the next one, the last one to the end-of-picture marker.
    const std::size_t end = static_cast<std::size_t>(scan) + 1 < starts.size()
                                ? starts[static_cast<std::size_t>(scan) + 1]
                                : jpeg.size() - 2;
    const std::string segment = jpeg.substr(starts[scan], end - starts[scan]);
    std::string out = jpeg.substr(0, end);
    out.reserve(jpeg.size() + segment.size() * static_cast<std::size_t>(extra));
    for (int i = 0; i < extra; ++i) out += segment;
    return out + jpeg.substr(end);
}
