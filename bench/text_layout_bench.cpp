// Laying out every story line of a language table in the narrowest speech bubble (470 wide,
// 34 px): the cost of one line's breaks, its near-edge measuring and its balancing, per script.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/locale.h"
#include "data/localization.h"
#include "data/localization_keys.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "story/story_lines.h"

namespace {

// Gives one text per story line, in the order of StoryLines::kAll, or an empty list when no table
// loads or the table is not a JSON object.
std::vector<std::string> LinesOf(SystemLanguage language) {
    auto culture = Locale::GetCultureInfoByLanguage(language);
    auto text = engine::Resources::LoadText(
        Kelvo::Localization::LocalizeProvider::TablePath(culture, LocalizationKeys::CATEGORY));
    // With exceptions off, malformed JSON gives a discarded value instead of a throw, and the
    // is_object() test below then leaves the list empty.
    nlohmann::json table = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    std::vector<std::string> lines;
    for (const StoryLine& line : StoryLines::kAll)
        if (table.is_object()) lines.push_back(table.value(std::string(line.key), ""));
    return lines;
}

void BM_LayoutStoryLines(benchmark::State& state, SystemLanguage language) {
    std::vector<std::string> lines = LinesOf(language);
    engine::TextStyle style;
    style.pixelSize = 34;
    style.maxWidth = 470;
    style.language = Locale::GetCultureInfoByLanguage(language).Name();
    // Checked before the timed loop, so a missing table or font is reported as an error and not as
    // a very fast layout.
    if (lines.empty() || !engine::FontLibrary::Get().available()) {
        state.SkipWithError("no language table or no fonts");
        return;
    }
    size_t wrapped = 0;
    for (auto _ : state) {
        for (const std::string& line : lines) {
            engine::TextLayout layout = engine::LayoutText(line, style);
            wrapped += layout.lines.size();
            benchmark::DoNotOptimize(layout);
        }
    }
    // Items are texts laid out, not the wrapped lines they break into.
    state.SetItemsProcessed(int64_t(state.iterations() * lines.size()));
    // wrapped sums over all iterations, hence the same product as divisor: 2 iterations over 3
    // texts that give 12 lines report 12 / 6 = 2.
    state.counters["lines_per_text"] =
        double(wrapped) / double(std::max<size_t>(1, state.iterations() * lines.size()));
}

BENCHMARK_CAPTURE(BM_LayoutStoryLines, en, SystemLanguage::English);
BENCHMARK_CAPTURE(BM_LayoutStoryLines, ja, SystemLanguage::Japanese);
BENCHMARK_CAPTURE(BM_LayoutStoryLines, zh_Hans, SystemLanguage::ChineseSimplified);
BENCHMARK_CAPTURE(BM_LayoutStoryLines, ko, SystemLanguage::Korean);
BENCHMARK_CAPTURE(BM_LayoutStoryLines, th, SystemLanguage::Thai);

}  // namespace

BENCHMARK_MAIN();
