// Fitted labels of the shops: every name and word of every language table lays out inside its
// label, and a label grows back to its own size for a short text.
#include "ui/text_fit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/clock.h"
#include "platform/font.h"
#include "platform/prefab.h"
#include "platform/text.h"
#include "platform/world.h"

namespace {

namespace fs = std::filesystem;

fs::path Assets() {
    return fs::path(WH_SOURCE_DIR) / "assets";
}

// A missing or malformed file gives a discarded value rather than an exception, because parsing
// runs with exceptions off. Code that can meet such a file asks is_discarded before using the
// result.
nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// The node at `path` ("Window/Container/CatBox7/txt_CatName") of a prefab file.
nlohmann::json NodeAt(const std::string& prefab, const std::string& path) {
    // Prefab names carry no extension, in the form InstantiateNode is also given.
    nlohmann::json node = ReadJson(Assets() / (prefab + ".json"));
    size_t from = 0;
    // Each turn goes one name deeper. For "Window/Container" the first turn takes "Window" and
    // moves `from` to 7, and the second finds no further slash, takes "Container" and stops. The
    // root's own name is not part of the path.
    while (from <= path.size() && !node.is_discarded()) {
        size_t to = path.find('/', from);
        std::string name = path.substr(from, to == std::string::npos ? path.npos : to - from);
        nlohmann::json next;
        // The loop runs through all children, so among siblings sharing a name the last one is
        // taken.
        for (const auto& child : node.value("children", nlohmann::json::array()))
            if (child.value("name", "") == name) next = child;
        // A name that matches no child ends the walk with null, which Build reports as a missing
        // label.
        if (next.is_null()) return {};
        node = next;
        if (to == std::string::npos) break;
        from = to + 1;
    }
    return node;
}

float Width(const engine::GameObject* label) {
    return label->GetComponent<engine::RectTransform>()->sizeDelta.x;
}

// Measures at the text's current font size, so after a Step this is the width of the fitted text,
// not of the designed one. The style names no language of its own, which is why the tests set the
// library's default language first.
int LaidOutWidth(const engine::Text& text) {
    engine::TextStyle style;
    style.pixelSize = text.fontSize;
    style.fontStyle = engine::FontStyle(text.fontStyle);
    return engine::LayoutText(text.text, style).width;
}

// One label's place in a prefab and the table keys whose texts it has to hold. `keys` may be empty
// when a test sets the text by hand.
struct FittedLabel {
    std::string prefab;
    std::string path;
    std::vector<std::string> keys;
};

// Every one-line label of the screens that shows a word of the language tables, with its key.
void CollectLocalized(const nlohmann::json& node, const std::string& prefab,
                      const std::string& path, std::vector<FittedLabel>& out) {
    // Both facts are gathered over the whole component list before deciding, so Text and
    // LocalizeHelper may stand in either order. A Text that doesn't state "wrap" counts as wrapped
    // and is left out.
    bool oneLine = false;
    std::string key;
    for (const auto& c : node.value("components", nlohmann::json::array())) {
        if (c.value("type", "") == "Text") oneLine = !c.value("wrap", true);
        if (c.value("type", "") == "LocalizeHelper") key = c.value("Key", "");
    }
    if (oneLine && !key.empty()) out.push_back({prefab, path, {key}});
    for (const auto& child : node.value("children", nlohmann::json::array())) {
        std::string name = child.value("name", "");
        // The root is entered with an empty path, so its name never appears and the result is a
        // path NodeAt can follow, such as "Window/Container".
        CollectLocalized(child, prefab, path.empty() ? name : path + "/" + name, out);
    }
}

// Gives each test its own world on a simulated clock. The font library is shared beyond one test,
// so the default language found at the start is put back at the end; otherwise a test's last
// language would leak into the next.
class TextFitTest : public ::testing::Test {
protected:
    void TearDown() override { engine::FontLibrary::Get().SetDefaultLanguage(language_); }

    // The label built from its node; `designSize` gets the font size the node gives it.
    engine::GameObject* Build(const FittedLabel& label, int* designSize = nullptr) {
        nlohmann::json node = NodeAt(label.prefab, label.path);
        // A fatal assertion can't be used in a function that returns a value, so a missing node is
        // recorded here and null returned, and the tests assert on the pointer.
        EXPECT_FALSE(node.is_null()) << label.prefab << " " << label.path;
        if (node.is_null()) return nullptr;
        // The design size is read from the prefab's data, because the fitting changes the fontSize
        // of the built Text.
        for (const auto& c : node.value("components", nlohmann::json::array()))
            if (designSize && c.value("type", "") == "Text") *designSize = c.value("fontSize", 0);
        return engine::InstantiateNode(node, label.prefab);
    }
    // Runs one frame of a sixtieth of a second. A new text has to be followed by a Step before its
    // font size is checked.
    void Step() {
        clock_->Advance(1.0 / 60);
        world_.Step();
    }

    std::string language_ = engine::FontLibrary::Get().defaultLanguage();
    engine::World world_{std::make_unique<engine::SimulatedClock>()};
    // Borrowed from `world_`, which owns the clock. It must stay declared after `world_`, since
    // members are initialised in order of declaration.
    engine::SimulatedClock* clock_ = static_cast<engine::SimulatedClock*>(&world_.clock());
};

TEST_F(TextFitTest, EveryNameAndWordOfEveryLanguageFitsItsLabel) {
    std::vector<std::string> catNames;
    for (int i = 1; i <= 11; ++i) catNames.push_back("cat_name_" + std::to_string(i));
    // The shop's item names, which the choice between an item's two kinds shows.
    std::vector<std::string> itemNames;
    // The English table decides which item keys exist. A key another language lacks is passed over
    // in the loop below.
    nlohmann::json english = ReadJson(Assets() / "Localization/en/localize.json");
    for (const auto& [key, value] : english.items())
        if (key.rfind("item_", 0) == 0) itemNames.push_back(key);
    ASSERT_GE(itemNames.size(), 30u);
    // The cat shop and the choice set their names from code; every other fitted label names
    // its key.
    std::vector<FittedLabel> labels = {
        {"Prefabs/Screens/CatShop", "Window/Container/CatBox7/txt_CatName", catNames},
        {"Prefabs/Screens/ChooseItem", "Option1/NameCanvas/Option1Name", itemNames},
        {"Prefabs/Screens/ChooseItem", "Option2/NameCanvas/Option2Name", itemNames}};
    for (const auto& entry : fs::directory_iterator(Assets() / "Prefabs/Screens")) {
        if (entry.path().extension() != ".json") continue;
        std::string prefab = "Prefabs/Screens/" + entry.path().stem().string();
        CollectLocalized(ReadJson(entry.path()), prefab, "", labels);
    }
    // Three labels are listed by hand, so the walk over the screens has to find at least 17 more.
    ASSERT_GE(labels.size(), 20u);
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(Assets() / "Localization")) {
        nlohmann::json table = ReadJson(entry.path() / "localize.json");
        if (table.is_discarded()) continue;
        std::string code = entry.path().filename().string();
        // The folder's name serves as the language code, set before the labels are built so that
        // fitting and measuring work in the same language.
        engine::FontLibrary::Get().SetDefaultLanguage(code);
        for (const FittedLabel& label : labels) {
            int designSize = 0;
            // One label is built per language and takes its keys in turn, so each text starts from
            // the size the one before left behind.
            engine::GameObject* go = Build(label, &designSize);
            ASSERT_NE(go, nullptr);
            auto* text = go->GetComponent<engine::Text>();
            for (const std::string& key : label.keys) {
                if (!table.contains(key)) continue;
                SCOPED_TRACE(code + " " + key + " in " + label.prefab + " " + label.path);
                text->SetText(table[key].get<std::string>());
                Step();
                EXPECT_LE(LaidOutWidth(*text), Width(go));
                // Fitting may only shrink a label; a short word must not grow past the design
                // size.
                EXPECT_LE(text->fontSize, designSize);
                ++checked;
            }
            engine::Destroy(go);
            Step();
        }
    }
    // Keys missing from a table are skipped silently, so this floor keeps the test from passing
    // with little checked. With 20 labels it asks for 240 checks.
    EXPECT_GE(checked, 12 * int(labels.size()));
}

TEST_F(TextFitTest, ALongTextShrinksAndAShortOneGrowsBackToTheLabelsOwnSize) {
    int designSize = 0;
    engine::GameObject* go =
        Build({"Prefabs/Screens/CatShop", "Window/Container/CatBox1/txt_CatName", {}}, &designSize);
    ASSERT_NE(go, nullptr);
    auto* text = go->GetComponent<engine::Text>();
    engine::FontLibrary::Get().SetDefaultLanguage("en");

    // A text that fits from the start must leave the design size alone.
    text->SetText("Dark");
    Step();
    EXPECT_EQ(text->fontSize, designSize);

    text->SetText("British Shorthair Cat");
    Step();
    // Strictly smaller, to show that this text really needed shrinking; otherwise the growing back
    // below would prove nothing.
    EXPECT_LT(text->fontSize, designSize);
    EXPECT_LE(LaidOutWidth(*text), Width(go));

    // Equality here shows that the fitting starts again from the design size, not from the size
    // the long text left.
    text->SetText("Bumm");
    Step();
    EXPECT_EQ(text->fontSize, designSize);
}

// Calls the size search directly, with no frame run. The numbers are the width, the largest size
// and the smallest: in a width of 40 the long text gets the floor of 12 even though it still
// doesn't fit, and in 400 "Cat" stays at the ceiling of 24.
TEST_F(TextFitTest, FittingSizeStopsAtTheSmallestAllowed) {
    auto* text = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
    text->text = "An extremely long label that no small box could ever hold on one line";
    EXPECT_EQ(TextFit::FittingSize(*text, 40, 24, 12), 12);
    text->text = "Cat";
    EXPECT_EQ(TextFit::FittingSize(*text, 400, 24, 12), 24);
}

}  // namespace
