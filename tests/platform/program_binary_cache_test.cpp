// Shader programs kept between runs: a kept binary links without compiling, and a file that no
// longer matches (other sources, damaged) is ignored and replaced by the next compile.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/gl/gl_program.hpp"
#include "platform/gl/program_binary_cache.hpp"
#include "platform/window/sdl_window.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// Two tests drive the cache through a real GL context: GlProgram::build compiles and stores under
// a name, and load hands back a linked program or 0. Both need a window first, since GL calls
// require a current context, and both skip when there is no context or the cache reports itself
// disabled. The sources below are minimal, as only linking matters and nothing is drawn.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 p;
void main() { gl_Position = vec4(p, 0.0, 1.0); }
)";
const char* kFragment = R"(#version 330 core
out vec4 colour;
void main() { colour = vec4(1.0, 0.5, 0.0, 1.0); }
)";
// Differs from kFragment only in its colour constants, so a match on the name or the shader's
// interface alone would not tell them apart.
const char* kOtherFragment = R"(#version 330 core
out vec4 colour;
void main() { colour = vec4(0.0, 0.5, 1.0, 1.0); }
)";

TEST(ProgramBinaryCacheTest, KeepsProgramsAndReplacesFilesThatNoLongerFit) {
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto window = rh::SdlWindow::open({}, &error);
    if (!window) GTEST_SKIP() << "no GL 3.3 context here: " << error;
    TempDir dir;
    rh::ProgramBinaryCache cache(dir.path() / "programs");
    if (!cache.enabled()) GTEST_SKIP() << "this driver keeps no program binaries";

    EXPECT_EQ(cache.load("flat", kVertex, kFragment), 0u) << "nothing kept yet";
    rh::GlProgram compiled;
    ASSERT_TRUE(compiled.build("flat", kVertex, kFragment, &error, &cache)) << error;
    const auto file = dir.path() / "programs" / "flat.glbin";
    ASSERT_TRUE(std::filesystem::exists(file));

    // A nonzero result is a GL program that the test deletes itself; this load has to come before
    // the file is damaged.
    GLuint linked = cache.load("flat", kVertex, kFragment);
    EXPECT_NE(linked, 0u);
    glDeleteProgram(linked);
    // Same name, hence the same flat.glbin: the refusal must come from comparing sources.
    EXPECT_EQ(cache.load("flat", kVertex, kOtherFragment), 0u) << "the sources changed";

    // A damaged file: the header survives, the binary does not.
    const auto size = std::filesystem::file_size(file);
    std::filesystem::resize_file(file, size / 2);
    EXPECT_EQ(cache.load("flat", kVertex, kFragment), 0u);
    {
        // Opening with in and out together keeps the existing contents, so only the first 30 bytes
        // are overwritten and the halved remainder stays.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(0);
        f << "garbage in place of the header";
    }
    EXPECT_EQ(cache.load("flat", kVertex, kFragment), 0u);

    rh::GlProgram rebuilt;
    // The build meets the damaged file under its own name and must still succeed.
    ASSERT_TRUE(rebuilt.build("flat", kVertex, kFragment, &error, &cache)) << error;
    linked = cache.load("flat", kVertex, kFragment);
    EXPECT_NE(linked, 0u) << "the compile replaced the damaged file";
    glDeleteProgram(linked);
}

// The folder lives in the data folder: a FIFO in a program's place is not waited on, and a link
// in the folder's place sends nothing where it points.
TEST(ProgramBinaryCacheTest, AFifoIsNotWaitedOnAndALinkedFolderGetsNothing) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto window = rh::SdlWindow::open({}, &error);
    if (!window) GTEST_SKIP() << "no GL 3.3 context here: " << error;
    TempDir dir;
    const auto programs = dir.path() / "programs";
    std::filesystem::create_directories(programs);
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a plain open in load would hang the test.
    ASSERT_EQ(mkfifo((programs / "flat.glbin").c_str(), 0644), 0);
    rh::ProgramBinaryCache cache(programs);
    if (!cache.enabled()) GTEST_SKIP() << "this driver keeps no program binaries";
    EXPECT_EQ(cache.load("flat", kVertex, kFragment), 0u);
    rh::GlProgram compiled;
    ASSERT_TRUE(compiled.build("flat", kVertex, kFragment, &error, &cache)) << error;
    // False for a FIFO, so this shows that the build replaced it rather than wrote into it.
    EXPECT_TRUE(std::filesystem::is_regular_file(programs / "flat.glbin")) << "kept in its place";

    const auto elsewhere = dir.path() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_symlink(elsewhere, dir.path() / "linked");
    rh::ProgramBinaryCache linked(dir.path() / "linked");
    rh::GlProgram built;
    // Being unable to keep the binary must not fail the build itself.
    ASSERT_TRUE(built.build("flat", kVertex, kFragment, &error, &linked)) << error;
    EXPECT_EQ(linked.load("flat", kVertex, kFragment), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

}  // namespace
