// The start-up baseline: the least a windowed GL program does before its first frame is seen.
// Opens a 1280 x 720 SDL2 window with a GL 3.3 core context (vsync off), clears it, presents one
// frame and exits. With --triangle it also compiles a trivial shader and draws one triangle: the
// fixed price of any drawing on a shader-compiling driver (Mesa compiles its GLSL built-ins and
// llvmpipe JIT-compiles the draw on first use). Like the game, it writes the CLOCK_MONOTONIC time
// of that frame in ns to the file descriptor named by RH_FIRST_FRAME_FD when that is set.
//
// With --frames N [--size WIDTHxHEIGHT] it is the frame-time baseline instead: it clears and
// presents N frames (after 30 unmeasured ones) and prints the median wall and CPU time per frame
// as "wall_ms=... cpu_ms=...", the format of bench/game_frame_bench's workers.
#include <SDL.h>
#include <epoxy/gl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

void drawTriangle() {
    const char* vs =
        "#version 330 core\nlayout(location = 0) in vec2 p;\n"
        "void main() { gl_Position = vec4(p, 0.0, 1.0); }\n";
    const char* fs =
        "#version 330 core\nout vec4 colour;\n"
        "void main() { colour = vec4(0.9, 0.9, 0.9, 1.0); }\n";
    GLuint program = glCreateProgram();
    for (auto [stage, source] :
         {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
        GLuint s = glCreateShader(stage);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        glAttachShader(program, s);
        glDeleteShader(s);
    }
    glLinkProgram(program);
    glUseProgram(program);
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.0f, 0.5f};
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void presentFrames(SDL_Window* window, int frames) {
    std::vector<double> wall, cpu;
    for (int i = -30; i < frames; ++i) {
        double c0 = processCpuMs();
        auto t0 = std::chrono::steady_clock::now();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        SDL_GL_SwapWindow(window);
        if (i < 0) continue;
        wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
        cpu.push_back(processCpuMs() - c0);
    }
    std::printf("wall_ms=%.3f cpu_ms=%.3f\n", median(wall), median(cpu));
}

}  // namespace

int main(int argc, char** argv) {
    bool triangle = false;
    int frames = 0, width = 1280, height = 720;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--triangle") == 0) triangle = true;
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
            std::sscanf(argv[++i], "%dx%d", &width, &height) != 2)
            return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal_gl_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "minimal_gl_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    glClearColor(0.13f, 0.17f, 0.22f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (triangle) drawTriangle();
    if (frames > 0) presentFrames(window, frames);
    SDL_GL_SwapWindow(window);

    if (const char* fd = std::getenv("RH_FIRST_FRAME_FD"); fd && *fd) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::string line =
            std::to_string(static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec) + "\n";
        if (write(std::atoi(fd), line.data(), line.size()) < 0) return 1;
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
