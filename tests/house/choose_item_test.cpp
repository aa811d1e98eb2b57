// The décor choice at the end of a chapter: the free option through its confirmation (and back
// by reconsidering), the second option through a rewarded video on our ad network, and what a
// skipped or failed video leaves. Taps go through the pointer input like a finger's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/headless_host.h"
#include "data/locale.h"
#include "data/localization.h"
#include "data/player_data_prefabs.h"
#include "house/rooms/choose_item_controller.h"
#include "house/rooms/garden_controller.h"
#include "house/rooms/living_room_controller.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/prefab.h"
#include "platform/resources.h"
#include "platform/screenshot.h"
#include "services/ads_fixture.h"

using namespace ads_testing;
using P = PlayerDataPrefabs;

namespace {

engine::GameObject* Build(const std::string& prefab, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::Instantiate(engine::Resources::LoadPrefab(prefab), parent);
    EXPECT_NE(go, nullptr) << prefab;
    return go;
}

// An object under an inactive parent counts as not shown, even if it is active itself, and so does
// a missing one.
bool Shown(const engine::Ref<engine::GameObject>& o) {
    return o && o->activeInHierarchy();
}

// One app with a camera, the living room and the choice window.
struct ChooseApp : AdsApp {
    engine::GameObject* camera = nullptr;
    LivingRoomController* living = nullptr;
    ChooseItemController* choice = nullptr;
    // A count and not a flag, so that a finish run twice is noticed.
    int finished = 0;

    // The camera comes first because the choice window places itself by it. The level and the TV
    // unlock are in the record before the room is built from its prefab.
    void BuildScene() {
        camera = engine::GameObject::Create("Main Camera");
        // Away from the origin on each axis, so a window that ignored the camera would be seen: it
        // must take x 3 and y 1 but stand at z 0.
        camera->transform()->localPosition = {3, 1, -10};
        camera->AddComponent<engine::Camera>();
        GameManager::Instance()->dataCreatePlayer.currentLevel = 4;
        P::LIVINGROOM_UNLOCK_TV(1);
        living = Build("Prefabs/Rooms/LivingRoom")->GetComponent<LivingRoomController>();
        choice = Build("Prefabs/Screens/ChooseItem")->GetComponent<ChooseItemController>();
        ASSERT_TRUE(living && choice);
        ChooseItemController::showInter = true;  // to see that a choice clears it
    }
    void Open(ItemType type) {
        living->SetTVState(true, false);
        choice->Show(type, [this] { ++finished; });
    }
    // A finger's tap on an object's collider.
    void TapOn(const engine::Ref<engine::GameObject>& object) {
        ASSERT_TRUE(object);
        // The object's place is turned into a screen point and the tap is sent there, so whatever
        // takes the input at that point gets it. The test does not call the button itself.
        auto at = app::HeadlessHost::ScreenPointOf(object.Get());
        ASSERT_TRUE(at);
        TapAt(*at);
    }
    // A step follows each phase, so that press and release arrive in separate frames, as they do
    // from a finger.
    void TapAt(engine::Vector2 at) {
        engine::Input::InjectPointer(engine::PointerPhase::Down, at);
        tw.Step();
        engine::Input::InjectPointer(engine::PointerPhase::Up, at);
        tw.Step();
    }
    bool OptionsShown() const { return Shown(choice->option1) && Shown(choice->option2); }
    std::string Text(const engine::Ref<engine::Text>& t) const { return t ? t->text : "?"; }
    // The one preview shown, by name; "" for none.
    std::string ShownPreview() const {
        // Names are joined, so two previews left on together give a text such as
        // "SofaOptionTVOption", which equals no expected name.
        std::string name;
        for (auto& [type, preview] : choice->typeToObjdic)
            if (Shown(preview)) name += preview->name;
        return name;
    }
};

// Builds the scene before each test. The app is a base of its own, so the video test below can
// make one per case without this fixture.
struct ChooseItem : ::testing::Test, ChooseApp {
    void SetUp() override { BuildScene(); }
};

}  // namespace

// The names are the shop's, in the player's language.
TEST_F(ChooseItem, ShowOffersTheKindsTwoNamesWithItsPreviewAtTheCamera) {
    struct Case {
        SystemLanguage language;
        ItemType type;
        const char* op1;
        const char* op2;
    } cases[] = {
        {SystemLanguage::English, ItemType::TV, "Old TV", "High End TV"},
        {SystemLanguage::English, ItemType::Wall, "Simple Wall", "Kitty Wall"},
        {SystemLanguage::English, ItemType::SwimmingPool, "Small Pool", "Big Pool"},
        {SystemLanguage::English, ItemType::BedRoomTable, "Small Table", "Luxury Table"},
        {SystemLanguage::Japanese, ItemType::Cabinet, "古い棚", "豪華な棚"},
        {SystemLanguage::French, ItemType::BedRoomCabinet, "Vieille armoire", "Armoire de luxe"},
    };
    // The window is not closed between rows, so each Show must also replace the names and the
    // preview of the kind before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ItemTypeName(c.type)));
        // The culture is set before Open, because the names are expected in the language in use
        // when the window is shown.
        Kelvo::Localization::Localization::Current().SetLocalCultureInfo(
            Locale::GetCultureInfoByLanguage(c.language));
        Open(c.type);
        // Saves a picture only when the variable names a folder, and only for the Japanese row.
        // The step before it lets the opened window go through a frame first.
        if (const char* dir = std::getenv("WH_SCREENSHOT_DIR");
            dir && c.language == SystemLanguage::Japanese) {
            tw.Step();
            EXPECT_TRUE(engine::Screenshot::SavePng(
                tw.world, std::string(dir) + "/decor_choice_ja.png", 720, 1280));
        }
        EXPECT_TRUE(OptionsShown());
        EXPECT_EQ(Text(choice->option1Name), c.op1);
        EXPECT_EQ(Text(choice->option2Name), c.op2);
        // The preview is named after the kind: TV gives "TVOption", and its picture checked
        // further down is the child "TV_op1".
        EXPECT_EQ(ShownPreview(), std::string(ItemTypeName(c.type)) + "Option");
        EXPECT_EQ(choice->transform()->position(), (engine::Vector3{3, 1, 0}));
        EXPECT_FALSE(Shown(choice->popupConfirm));
    }
    // Every kind of the shop has its preview with the picture the confirmation copies.
    ASSERT_EQ(choice->typeToObjdic.size(), 19u);
    for (auto& [type, preview] : choice->typeToObjdic) {
        ASSERT_TRUE(preview) << int(type);
        std::string op1 = std::string(ItemTypeName(type)) + "_op1";
        EXPECT_NE(preview->transform()->Find(op1), nullptr) << op1;
        EXPECT_EQ(choice->typeName.count(type), 1u) << op1;
    }
    // The kind None offers nothing: both options and the last preview go away, and a null finish
    // is accepted.
    choice->Show(ItemType::None, nullptr);
    EXPECT_FALSE(Shown(choice->option1));
    EXPECT_FALSE(Shown(choice->option2));
    EXPECT_EQ(ShownPreview(), "");
}

TEST_F(ChooseItem, TheFreeOptionIsChosenAfterItsConfirmation) {
    Open(ItemType::TV);
    TapOn(choice->chooseFreeButton);
    EXPECT_FALSE(Shown(choice->option1));
    EXPECT_FALSE(Shown(choice->option2));
    EXPECT_TRUE(Shown(choice->popupConfirm));
    EXPECT_EQ(ShownPreview(), "");
    // The confirmation shows the first variant's picture, which ends in 1 as the saved value will.
    EXPECT_EQ(choice->sprConfirmOp1->sprite.path, "Textures/Decor/TV_1");
    EXPECT_EQ(P::LIVINGROOM_TV_USED(), 0);  // nothing saved before the confirmation
    EXPECT_EQ(finished, 0);

    TapOn(choice->confirmOp1Button);
    EXPECT_EQ(P::LIVINGROOM_TV_USED(), 1);
    EXPECT_EQ(P::LIVINGROOM_TV_OWNER(), (std::vector<int>{1}));
    // The room's objects are indexed by variant number, so 1 is the free one and 2 the one for a
    // video.
    EXPECT_TRUE(Shown(living->tvOps[1]));
    EXPECT_FALSE(Shown(living->tvOps[2]));
    EXPECT_EQ(finished, 1);
    // BuildScene set this to true, so false here comes from the choice.
    EXPECT_FALSE(ChooseItemController::showInter);
    EXPECT_EQ(choice->currentShowType, ItemType::None);
    EXPECT_FALSE(Shown(choice->popupConfirm));
    EXPECT_FALSE(OptionsShown());

    // Closed: a tap where the buttons were does nothing more.
    TapOn(choice->confirmOp1Button);
    EXPECT_EQ(finished, 1);
}

TEST_F(ChooseItem, ReconsideringBringsTheOptionsBackAndSavesNothing) {
    Open(ItemType::Sofa);
    // BuildScene unlocks only the TV. The sofa, looked for in the room at the end, gets its unlock
    // here.
    P::LIVINGROOM_UNLOCK_SOFA(1);
    TapOn(choice->chooseFreeButton);
    TapOn(choice->reconsiderButton);
    EXPECT_TRUE(OptionsShown());
    EXPECT_EQ(ShownPreview(), "SofaOption");
    EXPECT_FALSE(Shown(choice->popupConfirm));
    EXPECT_EQ(P::LIVINGROOM_SOFA_USED(), 0);
    EXPECT_TRUE(P::LIVINGROOM_SOFA_OWNER().empty());
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(choice->currentShowType, ItemType::Sofa);

    // Going through the confirmation again shows that reconsidering left the window fully usable,
    // and that the finish had not been used up.
    TapOn(choice->chooseFreeButton);
    TapOn(choice->confirmOp1Button);
    EXPECT_EQ(P::LIVINGROOM_SOFA_USED(), 1);
    EXPECT_TRUE(Shown(living->sofaOps[1]));
    EXPECT_EQ(finished, 1);
}

TEST_F(ChooseItem, AFinishedVideoChoosesTheSecondVariant) {
    StartAds();
    // Empties the events from the start of the ads, so that the first one read at the end belongs
    // to the tap on the button.
    TakeEvents();
    Open(ItemType::TV);
    TapOn(choice->chooseAdsButton);
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(finished, 0);
    WatchToTheEnd();
    // The result of the video needs a few frames to reach the window. The choice is made while the
    // ad's card is still open.
    tw.Step(3);
    EXPECT_EQ(P::LIVINGROOM_TV_USED(), 2);
    EXPECT_EQ(P::LIVINGROOM_TV_OWNER(), (std::vector<int>{2}));
    EXPECT_TRUE(Shown(living->tvOps[2]));
    EXPECT_FALSE(Shown(living->tvOps[1]));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(ChooseItemController::showInter);
    EXPECT_EQ(choice->currentShowType, ItemType::None);
    EXPECT_FALSE(OptionsShown());
    // Closing the card after the reward must not choose or finish a second time, so the count is
    // read again a second later.
    Tap(Card()->closeButton.Get());
    tw.StepSeconds(1);
    EXPECT_EQ(finished, 1);
    auto events = TakeEvents();
    ASSERT_FALSE(events.empty());
    // The click is reported with the kind on offer in its name, "Choose_TV", and must come before
    // the other events of the video.
    EXPECT_EQ(events.front(), (AdEvent{"ad_rv_click", "Choose_TV", "ChooseAdsButton"}));
}

TEST(ChooseItemVideo, ASkippedOrFailedVideoChoosesNothingAndTheChoiceStaysOpen) {
    struct Case {
        const char* what;
        const char* fillRate;
        const char* displayFail;
        bool closeEarly;
        const char* logged;
    } cases[] = {
        {"closed before the reward", "1", "", true, "Video ads load failed"},
        {"failed to show", "1", "NetworkError", false, "Rewarded ad failed to display"},
        {"no video loaded", "0", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChooseApp app;  // a fresh app per case
        // Set before StartAds, so that the rate holds from the first load: with "0" no video is
        // ever ready. The setting lasts for one round of the loop.
        ScopedSetting fill("adNetworkFillRate", c.fillRate);
        app.StartAds();
        app.BuildScene();
        // Comes into force only now, after the ads have started, so loading goes as usual and the
        // failure happens when the video is to be shown.
        ScopedSetting fail("adNetworkDisplayFailCode", c.displayFail);
        P::LIVINGROOM_UNLOCK_POT(1);
        app.choice->Show(ItemType::LivingRoomPot, [&] { ++app.finished; });
        testing_support::LogCapture log;
        app.TapOn(app.choice->chooseAdsButton);
        if (c.closeEarly) {
            ASSERT_NE(app.Card(), nullptr);
            app.Tap(app.Card()->skipButton.Get());
        }
        // Leaves time for a late result, which would otherwise come after the checks and go
        // unseen.
        app.tw.StepSeconds(3);
        EXPECT_EQ(app.finished, 0);
        EXPECT_EQ(P::LIVINGROOM_POT_USED(), 0);
        EXPECT_TRUE(P::LIVINGROOM_POT_OWNER().empty());
        EXPECT_EQ(app.choice->currentShowType, ItemType::LivingRoomPot);
        EXPECT_TRUE(app.OptionsShown());
        // An empty text means that no message is expected by name, as in the case with no video
        // loaded.
        if (*c.logged) EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_FALSE(Shown(app.living->potOps[1]));

        // Still choosing: the free option works as before.
        app.TapOn(app.choice->chooseFreeButton);
        app.TapOn(app.choice->confirmOp1Button);
        EXPECT_EQ(app.finished, 1);
        EXPECT_EQ(P::LIVINGROOM_POT_USED(), 1);
    }
}

// While the window is open, the room behind it must not react: neither the way to the garden nor
// the TV may answer the tap or close the choice.
TEST_F(ChooseItem, TapsOnNothingOrOnOtherObjectsAreIgnored) {
    Open(ItemType::Carpet);
    TapAt({5, 5});  // the dimmed background
    TapOn(living->goToGarden);
    TapOn(living->tvOps[1]);
    EXPECT_TRUE(OptionsShown());
    EXPECT_FALSE(Shown(choice->popupConfirm));
    EXPECT_EQ(P::LIVINGROOM_CARPET_USED(), 0);
    EXPECT_EQ(finished, 0);
}

TEST_F(ChooseItem, HideRunsTheFinishOnceAndForgetsIt) {
    Open(ItemType::Sofa);
    choice->Hide();
    // The first call runs the finish and drops it, so the second finds none and the count stays at
    // 1.
    choice->Hide();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(choice->currentShowType, ItemType::None);
    choice->SetSelectedValue(2);  // nothing is shown: nothing is saved
    EXPECT_EQ(P::LIVINGROOM_SOFA_USED(), 0);
}

TEST_F(ChooseItem, AChoiceRedrawsItsRoomEvenWhenThatRoomIsNotShown) {
    // The garden was never shown, so it never woke up.
    engine::GameObject* hidden = engine::GameObject::Create("Hidden");
    // Made inactive before the garden is built under it. Done afterwards, the garden would already
    // have woken and the case would not be tested.
    hidden->SetActive(false);
    auto* garden =
        Build("Prefabs/Rooms/Garden", hidden->transform())->GetComponent<GardenController>();
    ASSERT_NE(garden, nullptr);
    P::GARDEN_UNLOCK_SWING(1);
    choice->Show(ItemType::Swing, nullptr);
    // Called directly, since which variant is saved matters here and not the video that leads to
    // it.
    choice->SetSelectedValue(2);
    EXPECT_EQ(P::GARDEN_SWING_USED(), 2);
    // Asks for the object's own state, because under the inactive parent Shown would be false for
    // every object of the garden.
    EXPECT_TRUE(garden->swing->activeSelf());
    EXPECT_TRUE(garden->swingOps[2]->activeSelf());
    EXPECT_FALSE(garden->swingOps[1]->activeSelf());
}
