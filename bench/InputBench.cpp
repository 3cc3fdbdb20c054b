#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"

namespace {

// Two thumbs on the sticks for the whole run, with keys and a button changing now and then:
// the busiest input a frame of play sees.
std::string BusyScript(int frames) {
    std::string text = "0 touch 1 down 200 600\n0 touch 2 down 1080 560\n";
    char line[96];
    for (int f = 1; f < frames; ++f) {
        std::snprintf(line, sizeof line, "%d touch 1 move %d 600\n%d touch 2 move 1080 %d\n", f,
                      200 + f % 40, f, 560 - f % 30);
        text += line;
        if (f % 20 == 0) {
            std::snprintf(line, sizeof line, "%d key W %s\n%d axis Horizontal 2 %.2f\n", f,
                          (f / 20) % 2 ? "down" : "up", f, (f % 100) / 100.0);
            text += line;
        }
    }
    return text;
}

void BM_InputPollPerFrame(benchmark::State& state) {
    constexpr int kFrames = 100000;
    hh::InputScript script;
    std::string error;
    if (!hh::InputScript::Parse(BusyScript(kFrames), "bench", script, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    hh::Engine engine;
    hh::InputSystem input(engine);
    input.Replay(std::move(script));
    // With a recorder attached, every frame is also written back out as a script.
    if (state.range(0) && !input.StartRecording("/dev/null", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 60; ++i)
        input.PollInput();  // warm-up: the first frames fill the tables
    const std::size_t before = hh::bench::AllocationCount();
    int64_t frames = 0;
    float sink = 0;
    for (auto _ : state) {
        input.PollInput();
        input.SetControlAxis("Horizontal 1", 0.5f);
        sink += input.GetAxisRaw("Horizontal 1") + input.GetAxisRaw("Vertical 2");
        sink += input.GetButton("Fire1") + input.KeyPressed("E") + input.PointerPosition().x;
        ++frames;
    }
    benchmark::DoNotOptimize(sink);
    state.counters["allocs/frame"] =
        double(hh::bench::AllocationCount() - before) / double(frames ? frames : 1);
}
BENCHMARK(BM_InputPollPerFrame)->ArgName("recording")->Arg(0)->Arg(1)->Iterations(50000);

}  // namespace
