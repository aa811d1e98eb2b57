#include "minigames/board_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_host.h"
#include "platform/line_renderer.h"
#include "platform/prefab.h"
#include "platform/resources.h"
#include "platform/skeleton_animation.h"
#include "platform/sprite.h"

using app::HeadlessHost;

namespace {

// Every board template, as a resource path ("Prefabs/MiniGames/DressUp/Level2").
std::vector<std::string> BoardTemplates() {
    namespace fs = std::filesystem;
    fs::path root = fs::path(WH_SOURCE_DIR) / "assets";
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root / "Prefabs/MiniGames")) {
        if (entry.path().extension() != ".json") continue;
        fs::path rel = fs::relative(entry.path(), root);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Sorting orders of everything drawn under `root`, hidden options included.
std::vector<int> Orders(engine::GameObject* root) {
    std::vector<int> out;
    for (auto* s : root->GetComponentsInChildren<engine::SpriteRenderer>(true))
        out.push_back(s->sortingOrder);
    for (auto* l : root->GetComponentsInChildren<engine::LineRenderer>(true))
        out.push_back(l->sortingOrder);
    for (auto* k : root->GetComponentsInChildren<engine::SkeletonAnimation>(true))
        out.push_back(k->sortingOrder);
    return out;
}

class BoardLayerTest : public ::testing::TestWithParam<std::string> {};

// A chapter builds its board under a step object inside the room it plays in: every picture of
// the board must sort above every picture of the room (furniture, add buttons, the hint hand),
// keeping the board's own order among its pictures.
TEST_P(BoardLayerTest, ABoardBuiltInARoomDrawsAboveAllOfIt) {
    app::Options o;
    o.scene = "FixtureRooms";
    HeadlessHost host(o);
    host.StepFrames(2);
    engine::GameObject* room = host.Find("LivingRoom", true);
    ASSERT_NE(room, nullptr);
    room->SetActive(true);
    std::vector<int> roomOrders = Orders(room);
    ASSERT_FALSE(roomOrders.empty());
    int roomTop = *std::max_element(roomOrders.begin(), roomOrders.end());
    EXPECT_LE(roomTop, board_layer::ROOM_TOP_ORDER);

    auto prefab = engine::Resources::LoadPrefab(GetParam());
    ASSERT_TRUE(prefab) << GetParam();
    engine::GameObject* step = engine::GameObject::Create("Step");
    step->transform()->SetParent(room->transform());
    engine::GameObject* board = engine::Instantiate(prefab, step->transform());
    ASSERT_NE(board, nullptr);
    host.StepFrames(2);

    std::vector<int> boardOrders = Orders(board);
    ASSERT_FALSE(boardOrders.empty());
    int boardBottom = *std::min_element(boardOrders.begin(), boardOrders.end());
    EXPECT_GT(boardBottom, roomTop) << GetParam();
    // The template's lowest picture lands just above the room, so the rest keep their gaps.
    EXPECT_EQ(boardBottom, board_layer::ABOVE_ROOM) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardLayerTest, ::testing::ValuesIn(BoardTemplates()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name =
                                 info.param.substr(info.param.find("MiniGames/") + 10);
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

// The lift adds the same amount to every drawn kind, hidden ones too, and leaves a nullptr be.
TEST(BoardLayer, LiftsEveryDrawnThingByTheSameAmount) {
    engine::World world(std::make_unique<engine::SimulatedClock>());
    auto* board = engine::GameObject::Create("Board");
    auto* tile = engine::GameObject::Create("Tile");
    tile->transform()->SetParent(board->transform());
    auto* hidden = engine::GameObject::Create("Hidden");
    hidden->transform()->SetParent(board->transform());
    hidden->SetActive(false);
    auto* sprite = tile->AddComponent<engine::SpriteRenderer>();
    sprite->sortingOrder = 3;
    auto* line = tile->AddComponent<engine::LineRenderer>();
    line->sortingOrder = 0;
    auto* hiddenSprite = hidden->AddComponent<engine::SpriteRenderer>();
    hiddenSprite->sortingOrder = 1100;

    board_layer::LiftAboveRoom(board);
    EXPECT_EQ(sprite->sortingOrder, 3 + board_layer::ABOVE_ROOM);
    EXPECT_EQ(line->sortingOrder, board_layer::ABOVE_ROOM);
    EXPECT_EQ(hiddenSprite->sortingOrder, 1100 + board_layer::ABOVE_ROOM);
    board_layer::LiftAboveRoom(nullptr);
}

}  // namespace
