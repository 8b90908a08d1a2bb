// One GUI frame of 500 texts and 500 interactive image slots in one context: the frame step, the widget
// calls and the flush (sorted, not drawn), beside the flush of the same queue alone.
#include "bench_gui_text.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/font/font.h"
#include "game_utils/font/text_sprite.h"
#include "ui/gui_environment.h"
#include "ui/imgui_context.h"
#include "ui/imgui_draw_queue.h"
#include "ui/imgui_text.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidgets = 500;

// Texts from a font in memory, images without files, the platform's input fixed.
struct GuiBench
{
    GuiBench()
    {
        // The lambda reads this object's input, so the hook must be gone before the object is; the
        // destructor resets it.
        GetGuiEnvironment().read_input = [this]() { return input; };
        UseBenchTextSprites();
        auto sheet = std::make_unique<as::Sprite>();
        sheet->texture_size = {16.0f, 16.0f};
        SetGuiImage(kGuiDefaultImage, std::move(sheet));
        for (int i = 0; i < kWidgets; ++i) {
            texts.push_back("item " + std::to_string(i));
        }
    }
    ~GuiBench()
    {
        GetGuiEnvironment() = GuiEnvironment{};
        SetImGuiTextSpriteFactory(nullptr);
        GetImGuiTextCache().clear();
        ClearGuiImages();
    }
    void Widgets()
    {
        // Twenty columns by 25 rows: widget 499 lands at x = 19 * 30 = 570, y = 24 * 12 = 288. The
        // id ranges 1000 to 1499 and 5000 to 5499 must not overlap.
        for (int i = 0; i < kWidgets; ++i) {
            const float x = static_cast<float>(i % 20) * 30.0f;
            const float y = static_cast<float>(i / 20) * 12.0f;
            gui.Text(1000 + static_cast<uint64_t>(i), x, y, texts[static_cast<size_t>(i)], 0,
                     static_cast<float>(i % 7), 1.0f, ImGuiFontRef{}, {});
            gui.ImageRect(5000 + static_cast<uint64_t>(i), x, y + 9.0f, 24.0f, 3.0f, "", 1.0f,
                          static_cast<float>(i % 5), ImGuiFlags::kInteractiveImage, "");
        }
    }

    GuiPlatformInput input;
    ImGuiContext gui{70, "Bench gui"};
    std::vector<std::string> texts;
};

void BM_GuiFrameOf500TextsAndSlots(benchmark::State& state)
{
    GuiBench bench;
    for (auto _ : state) {
        bench.input.frame += 1;
        bench.gui.StartFrame(0, bench.input);
        bench.Widgets();
        ImGuiDrawQueueFlush(nullptr, true);
    }
}
BENCHMARK(BM_GuiFrameOf500TextsAndSlots);

void BM_GuiFlushAloneOf500TextsAndSlots(benchmark::State& state)
{
    GuiBench bench;
    bench.gui.StartFrame(0, bench.input);
    bench.Widgets();
    // A copy, because a flush uses up the queue. Each iteration restores it with the clock paused,
    // so only the flush is timed.
    const std::vector<ImGuiDrawCommand> queued = GetImGuiDrawQueue();
    for (auto _ : state) {
        state.PauseTiming();
        GetImGuiDrawQueue() = queued;
        state.ResumeTiming();
        ImGuiDrawQueueFlush(nullptr, true);
    }
}
BENCHMARK(BM_GuiFlushAloneOf500TextsAndSlots);

} // namespace
