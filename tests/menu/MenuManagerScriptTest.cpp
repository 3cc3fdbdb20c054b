/*
 * Drives the packaged main menu scene from the title board to the boards, the garage, the armoury
 * and the settings panel, and checks what each step does to the scene, the screen and the stored
 * progress. Input scripts play taps and keys through the engine's frames; TapEntry and the menu's
 * own methods skip the pointer when a test is about the result and not the way there. Results are
 * read from labels, camera priorities, the progress store and the engine's report. Seeds that the
 * start of the menu has to see are stored before Load, and those that a page reads on opening
 * before that page opens. Animations advance by frames of 1/60 s, so the frame counts are waiting
 * times.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/RegisterComponents.h"
#include "localization/LocalizationManager.h"
#include "localization/NumberFormat.h"
#include "menu/MenuManagerScript.h"
#include "menu/RegisterMenuComponents.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSource.h"
#include "platform/settings/Settings.h"
#include "platform/store/Store.h"
#include "presentation/SettingsPanelScript.h"
#include "progress/ProgressKeys.h"
#include "support/DataFolder.h"
#include "support/FileBytes.h"

using namespace hh;
namespace fs = std::filesystem;

using test::ReadBytes;

namespace {

using Menus = MenuManagerScript::Menus;

// Held as std::string so that paths can be joined with + from these and plain literals.
const std::string kBoard1 = MenuManagerScript::kBoard1;
const std::string kBoard2 = MenuManagerScript::kBoard2;
const std::string kBoard3 = MenuManagerScript::kBoard3;

// The packaged "Main Menu" scene with every server a tap goes through (input, physics for the
// ray, the canvas, the headless renderer that places the camera), over a data folder of its
// own whose store the test seeds.
class MenuTest : public ::testing::Test {
protected:
    // Nothing is loaded here. A test first seeds the store and then calls Load, so the menu starts
    // on the progress that the test wants.
    void SetUp() override {
        RegisterAllComponents();  // the real menu scene names every kind of component
        Paths::SetAssetsDir(HH_TEST_ASSETS_DIR);
        ASSERT_TRUE(_store.Open(_data.string()));
        ReportProgress(_store);  // as the app does
        Log::ClearErrors();
        SceneLoader::Install(_engine);
    }
    // The world is emptied while the store is still open and the servers still exist, so
    // components do not outlive what they work with.
    void TearDown() override {
        _engine.GetWorld().Clear(false);
        _store.Close();
    }
    void Load() {
        ASSERT_TRUE(_engine.LoadSceneNow("Main Menu"))
            << (Log::Errors().empty() ? "" : Log::Errors().back());
        // Two frames let the scene start and settle before a test looks at it.
        Frames(2);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            _engine.Frame(1.0 / 60);
    }
    // Plays an input script from the next frame on and runs `frames` frames.
    void Play(const std::string& text, int frames) {
        // The number at the start of each script line is the frame it happens on. With a script
        // that ends on frame 1, two frames are enough to play it out.
        InputScript script;
        std::string error;
        ASSERT_TRUE(InputScript::Parse(text, "test", script, error)) << error;
        _input.Replay(std::move(script));
        Frames(frames);
    }
    // Pressed on frame 0 and released on frame 1; both have been played when the call returns, so
    // the caller can check the result straight away.
    void Tap(Vec2 at) {
        const std::string x = std::to_string(at.x), y = std::to_string(at.y);
        Play("0 pointer down " + x + " " + y + "\n1 pointer up " + x + " " + y + "\n", 2);
    }
    // The first board flipped and the board camera arrived: the selector board takes taps.
    void ToSelector() {
        // The centre of the 1280 x 720 screen. The 100 frames that follow (about 1.7 s) give the
        // board and the camera time to arrive.
        Tap({640, 360});
        Frames(100);
        ASSERT_EQ(Menu()._currentMenu, Menus::Selector);
    }
    // Hands the entry straight to the menu, without pointer or ray, so it works wherever the
    // camera is and does not add to Taps().
    void TapEntry(const std::string& path) {
        Object* entry = Room(path);
        ASSERT_NE(entry, nullptr) << path;
        Menu().TapRoomObject(*entry);
    }
    // Looked up anew on each call because loading the scene again replaces the component; a
    // reference kept across a load would dangle.
    MenuManagerScript& Menu() { return *_engine.GetWorld().FindComponent<MenuManagerScript>(); }
    Object* Room(const std::string& path) { return _engine.GetWorld().Find("Level/" + path); }
    Object* Ui(const std::string& path) { return _engine.GetWorld().Find("Canvas/" + path); }
    std::string Label(const std::string& path) {
        return Room(path)->GetComponent<TextLabel3D>()->Text();
    }
    uint8_t Style(const std::string& path) {
        return Room(path)->GetComponent<TextLabel3D>()->FontStyleBits();
    }
    Text& UiText(const std::string& path) { return *Ui(path)->GetComponentInChildren<Text>(true); }
    Button& UiButton(const std::string& path) { return *Ui(path)->GetComponent<Button>(); }
    // A key that was never written reads as 0, which the tests use as "not owned" and "level 0".
    int32_t Stored(std::string_view key) { return _store.Read(key); }
    void Store(std::string_view key, int64_t value) { _store.Write(key, value); }
    int Priority(const std::string& camera) {
        return Room("Cameras/" + camera)->GetComponent<VirtualCamera>()->Priority();
    }
    // Builds a new report on each call; rects and states in an older one do not follow the menu.
    nlohmann::json MenuReport() {
        nlohmann::json report;
        _engine.Report().Fill(report);
        return report["menu"];
    }

    // The order of the members matters. The path is taken from the temporary folder, so the folder
    // comes first, and the servers take the engine in their constructors, so the engine stands
    // before them and is destroyed after them.
    test::DataFolder _temp{"hh-menu"};
    fs::path _data = _temp.Path();
    Engine _engine;
    ProgressStore _store{_engine};
    InputSystem _input{_engine};
    PhysicsWorld _physics{_engine};
    UiSystem _ui{_engine};
    Renderer _renderer{_engine};
    AudioSystem _audio{_engine, AudioSystem::Mode::Headless};
    PlayerSettings _settings{_engine};
};

}  // namespace

TEST_F(MenuTest, StartShowsTextsFirstRunProgressAndDisplays) {
    ProgressStore& store = _store;
    // Seven digits, so that the display has to show its separators: 1,234,567.
    store.Write("Money", 1234567);
    store.Write("Spares", 42);
    Load();

    EXPECT_EQ(_engine.GetTime().TargetFrameRate(), 60);
    LocalizationManager* localization = LocalizationManager::instance;
    ASSERT_NE(localization, nullptr);
    EXPECT_EQ(ReadBytes(_data / "db"),
              ReadBytes(fs::path(HH_TEST_ASSETS_DIR) / "EN_LocalizationFile.json"));
    MenuManagerScript& menu = Menu();
    EXPECT_EQ(menu._currentMenu, Menus::Main);
    EXPECT_TRUE(menu._isAllowToClick);
    EXPECT_EQ(menu._levelObject.Get(), _engine.GetWorld().Find("Level"));
    EXPECT_EQ(menu._canvasObject.Get(), _engine.GetWorld().Find("Canvas"));
    EXPECT_EQ(UiText(MenuManagerScript::kMoneyText).GetText(), "1,234,567");
    EXPECT_EQ(UiText(MenuManagerScript::kSparesText).GetText(), "42");
    // The flag tells where the label lives: true for a 3D label in the room, false for a text on
    // the canvas. The two are read through different components.
    struct Labelled {
        std::string path;
        const char* key;
        bool room;
    };
    for (const Labelled& l : {Labelled{kBoard1 + "/TAP TO PLAY", "FlipToStart", true},
                              Labelled{kBoard2 + "/PLAY BUTTON", "KillZombies", true},
                              Labelled{kBoard2 + "/VEHICLES BUTTON", "VehiclesMenu", true},
                              Labelled{kBoard2 + "/WEAPONS BUTTON", "WeaponsMenu", true},
                              Labelled{"VehicleMenu/Main Menu Bottom/Back Button", "Back", false},
                              Labelled{"WeaponMenu/Main Menu Bottom/Back Button", "Back", false}}) {
        const std::string shown = l.room ? Label(l.path) : UiText(l.path).GetText();
        EXPECT_EQ(shown, localization->GetLocalizedValue(l.key)) << l.path;
        EXPECT_NE(shown, LocalizationManager::MissingText()) << l.path;
    }
    // Each map's name is both its scene and a key of the table; the lists run in parallel.
    EXPECT_EQ(menu._mapsNames, (std::vector<std::string>{"Old Farm", "Gas Station", "Night City"}));
    // Prices and miniatures are found by the map's index, so a map added to one list needs an
    // entry in the others.
    EXPECT_EQ(menu._mapsPrices.size(), menu._mapsSprites.size());
    for (const std::string& map : menu._mapsNames)
        EXPECT_EQ(localization->GetLocalizedValue(map), map);
    EXPECT_EQ(menu._vehicleTemplates.size(), 4u);
    EXPECT_EQ(menu._weaponsTemplates.size(), 7u);
    // Weapons 0, 2 and 5 are melee and the other four firearms. The armoury tests rely on these
    // numbers, so a change in the order of the templates shows here first.
    for (int w : {0, 2, 5})
        EXPECT_TRUE(menu._weaponsTemplates[size_t(w)]->CompareTag("Melee")) << w;
    for (int w : {1, 3, 4, 6})
        EXPECT_FALSE(menu._weaponsTemplates[size_t(w)]->CompareTag("Melee")) << w;
    // Both panels start invisible.
    for (const char* panel : {"VehicleMenu", "WeaponMenu"}) {
        // Every graphic below the panel is checked, the inactive ones too, since a single one left
        // visible would show over the title board.
        std::vector<Graphic*> graphics;
        Ui(panel)->GetComponentsInChildren(graphics, true);
        for (Graphic* g : graphics)
            EXPECT_EQ(g->Alpha(), 0.0f) << g->GetObject().Path();
    }
    // A first start marks itself as done and gives the player map 0, vehicle 0 and weapons 0 to 2.
    for (const char* key : {"IsFirstTime", "IsMap_0_Researched", "Car_0_IsPurchased",
                            "Weapon_0_IsPurchased", "Weapon_1_IsPurchased", "Weapon_2_IsPurchased"})
        EXPECT_EQ(store.Read(key), 1) << key;
    EXPECT_TRUE(Log::Errors().empty()) << Log::Errors()[0];

    nlohmann::json report;
    _engine.Report().Fill(report);
    // The report gives the money as a plain number, while the spares are given as the text on the
    // display.
    EXPECT_EQ(report["money"], 1234567);
    EXPECT_EQ(report["menu"]["state"], "Main");
    EXPECT_EQ(report["menu"]["money"], 1234567);
    EXPECT_EQ(report["menu"]["sparesText"], "42");
}

TEST_F(MenuTest, SecondVisitReloadsTheTableAndKeepsProgress) {
    Load();
    LocalizationManager* first = LocalizationManager::instance;
    // Written after the first start, so a second visit that wrote the first-run values again would
    // put the vehicle back to 0.
    Store(ProgressKeys::kUsedCarID, 3);
    first->localizedText.clear();  // only a reload can bring the texts back
    ToSelector();

    _engine.LoadScene("Main Menu");
    Frames(2);
    EXPECT_EQ(LocalizationManager::instance, first);
    std::vector<LocalizationManager*> managers;
    _engine.GetWorld().FindComponents(managers, true);
    // The reloaded scene brings a manager of its own; only the one from the first visit may be
    // left.
    EXPECT_EQ(managers.size(), 1u);
    EXPECT_EQ(first->GetLocalizedValue("Back"), "Back");
    EXPECT_EQ(Stored(ProgressKeys::kUsedCarID), 3);
    // Every visit starts again at the tap-to-start board.
    EXPECT_EQ(Menu()._currentMenu, Menus::Main);
    // The first visit had turned the board over and moved the camera, so these values show that
    // neither state is carried into the second.
    EXPECT_FALSE(Room(kBoard2)->ActiveSelf());
    EXPECT_EQ(Priority("WhiteBoard Camera"), 0);
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(MenuTest, AMenuWithoutItsRoomIsAContentErrorAndWithoutItsTableCarriesOn) {
    // The room and the panels are what the menu works on: a scene without them is refused.
    EXPECT_FALSE(SceneLoader::LoadSceneText(
        _engine, R"({"objects": [{"name": "M", "components": [{"type": "MenuManagerScript"}]}]})",
        "bare menu"));
    // A scene that is refused leaves nothing half built in the world.
    EXPECT_TRUE(_engine.GetWorld().Roots().empty());
    ASSERT_EQ(Log::Errors().size(), 1u);
    // The message names the scene text, the object, the component and the first path it could not
    // find, in that order.
    EXPECT_EQ(Log::Errors()[0],
              "bare menu: M: MenuManagerScript: no object at path 'Level/" + kBoard1 + "'");

    // The shipped room without its text table: one error, and the menu still works.
    Log::ClearErrors();
    nlohmann::json menu = nlohmann::json::parse(
        std::ifstream(std::string(HH_TEST_ASSETS_DIR) + "/scenes/Main Menu.json"));
    nlohmann::json& objects = menu["objects"];
    // Erasing an element ends the validity of the iterator, so the loop has to stop right after
    // it.
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if (it->value("name", "") == "Localization Manager") {
            objects.erase(it);
            break;
        }
    ASSERT_TRUE(SceneLoader::LoadSceneText(_engine, menu.dump(), "menu without texts"));
    EXPECT_EQ(Log::Errors().size(), 1u);  // no table
    EXPECT_EQ(Stored(ProgressKeys::kIsFirstTime), 1);
    Tap({640, 360});
    Frames(5);
    MenuManagerScript& m = *_engine.GetWorld().FindComponent<MenuManagerScript>();
    EXPECT_EQ(m._currentMenu, Menus::Selector);
    // The calls that set texts are made without a table. The unchanged error count below shows
    // that they add no error of their own.
    m.CheckVehiclePage(0);
    m.CheckWeaponPage(0);
    m.ResearchCurrentMap();
    EXPECT_EQ(Log::Errors().size(), 1u);
}

TEST_F(MenuTest, AReleaseAnywhereFlipsTheFirstBoardAndAPressAloneDoesNot) {
    Load();
    // Held for ten frames, then released on the empty floor: no ray is needed.
    Play("0 pointer down 30 700\n10 pointer up 30 700\n", 8);
    // Eight of the script's frames have passed and the release comes on frame 10, so the pointer
    // is still down here; the four frames further on take it past the release.
    EXPECT_EQ(Menu()._currentMenu, Menus::Main);
    EXPECT_FALSE(Room(kBoard2)->ActiveSelf());
    Frames(4);
    EXPECT_EQ(Menu()._currentMenu, Menus::Selector);
    EXPECT_TRUE(Room(kBoard2)->ActiveSelf());
    EXPECT_EQ(Priority("WhiteBoard Camera"), 1);
    // About 2.2 s, enough for the turn of the board and the move of the camera to end.
    Frames(130);
    // The board turned by -340 degrees about its own X axis: 20 degrees on, end to end.
    const Vec3 euler = Room(kBoard1)->GetTransform().LocalEulerAngles();
    // The half degree of tolerance is for rounding in the conversion from the rotation back to
    // angles.
    EXPECT_NEAR(euler.x, 20, 0.5);
    EXPECT_EQ(VirtualCamera::Live(_engine),
              Room("Cameras/WhiteBoard Camera")->GetComponent<VirtualCamera>());
    // The press and its release count as one tap.
    EXPECT_EQ(Menu().Taps(), 1);
}

TEST_F(MenuTest, SelectorLabelsStayStruckThroughUntilTheirMenuCloses) {
    Load();
    ToSelector();
    // Striking a label through and un-striking it gives back the style it was authored with.
    const int vehiclesStyle = Style(kBoard2 + "/VEHICLES BUTTON");
    const int playStyle = Style(kBoard2 + "/PLAY BUTTON");
    EXPECT_EQ(vehiclesStyle & kFontBold, kFontBold) << "authored bold";
    // A tap through the camera on the vehicles entry opens the garage and strikes it through.
    const nlohmann::json targets = MenuReport()["targets"];
    Vec2 vehicles{0, 0};
    // A rect is x, y, width and height, so the centre is x + width / 2 and y + height / 2. If the
    // entry were missing, the tap would go to the corner and the next check would fail.
    for (const auto& t : targets)
        if (t["name"] == "VEHICLES BUTTON") {
            EXPECT_TRUE(t["pressable"]);
            vehicles = {float(t["rect"][0]) + float(t["rect"][2]) / 2,
                        float(t["rect"][1]) + float(t["rect"][3]) / 2};
        }
    Tap(vehicles);
    EXPECT_EQ(Menu()._currentMenu, Menus::Vehicles);
    EXPECT_EQ(Style(kBoard2 + "/VEHICLES BUTTON"), vehiclesStyle | kFontStrikethrough);
    Frames(30);
    EXPECT_EQ(Style(kBoard2 + "/VEHICLES BUTTON"), vehiclesStyle | kFontStrikethrough);
    Menu().ExitVehicleSelectorMenu();
    EXPECT_EQ(Style(kBoard2 + "/VEHICLES BUTTON"), vehiclesStyle);
    // Taps wait for the 2 s fade-out, then the panel and its corner are switched off.
    EXPECT_FALSE(Menu()._isAllowToClick);
    // 2 s are 120 frames; five more leave room for the end of the fade to be acted on.
    Frames(125);
    EXPECT_TRUE(Menu()._isAllowToClick);
    EXPECT_FALSE(Ui("VehicleMenu")->ActiveSelf());
    EXPECT_FALSE(Room("Car Selector Section")->ActiveSelf());

    // Play clears its strike only when the board's flip has ended.
    TapEntry(kBoard2 + "/PLAY BUTTON");
    EXPECT_EQ(Style(kBoard2 + "/PLAY BUTTON"), playStyle | kFontStrikethrough);
    // After 60 frames the flip is still under way and the strike has to stay; after 125 in all it
    // has ended and the strike is gone.
    Frames(60);
    EXPECT_EQ(Style(kBoard2 + "/PLAY BUTTON"), playStyle | kFontStrikethrough);
    Frames(65);
    EXPECT_EQ(Style(kBoard2 + "/PLAY BUTTON"), playStyle);
}

TEST_F(MenuTest, MapBoardStartsOnMapZeroAndBrowsesWrappingBothWays) {
    // Map 0 is given on the first start and map 2 here, which leaves map 1 as the one locked map
    // of the three.
    Store(ProgressKeys::MapResearched(2), 1);
    Load();
    ToSelector();
    Menu()._currentMapID = 2;  // left over from an earlier visit
    TapEntry(kBoard2 + "/PLAY BUTTON");
    EXPECT_EQ(Menu()._currentMenu, Menus::MapSelector);
    EXPECT_EQ(Menu()._currentMapID, 0);
    EXPECT_TRUE(Room(kBoard3 + "/Play Button")->ActiveSelf());
    EXPECT_FALSE(Room(kBoard3 + "/Research Window")->ActiveSelf());
    EXPECT_EQ(Label(kBoard3 + "/Map Name"), "Old Farm");

    struct Step {
        const char* arrow;
        int32_t map;
        const char* name;
        bool locked;
    };
    // Starting on map 0, the left arrow wraps to 2 and goes on to 1; the right arrow returns to 2
    // and wraps to 0. Play and the research window exclude each other: a locked map shows the
    // window, a researched one the button.
    for (const Step& s :
         {Step{"Left Arrow", 2, "Night City", false}, Step{"Left Arrow", 1, "Gas Station", true},
          Step{"Right Arrow", 2, "Night City", false}, Step{"Right Arrow", 0, "Old Farm", false}}) {
        TapEntry(kBoard3 + "/" + s.arrow);
        // The frame lets the miniature of the map just left go away, so the child count below sees
        // the new one alone.
        Frames(1);
        EXPECT_EQ(Menu()._currentMapID, s.map) << s.arrow;
        EXPECT_EQ(Label(kBoard3 + "/Map Name"), s.name);
        EXPECT_EQ(Room(kBoard3 + "/Play Button")->ActiveSelf(), !s.locked) << s.name;
        EXPECT_EQ(Room(kBoard3 + "/Research Window")->ActiveSelf(), s.locked) << s.name;
        // The picture is that map's miniature, and only one stands on the board.
        Object* sprite = Room(kBoard3 + "/Map Sprite");
        ASSERT_EQ(sprite->ChildCount(), 1u);
        EXPECT_EQ(sprite->Child(0)->Name(), Menu()._mapsSprites[size_t(s.map)]->Name());
    }
    EXPECT_EQ(Label(kBoard3 + "/Research Window/Research Price"), "800");

    // With a single map both arrows stay on it.
    Menu()._mapsSprites.resize(1);
    for (const char* arrow : {"Left Arrow", "Right Arrow"}) {
        TapEntry(kBoard3 + "/" + arrow);
        EXPECT_EQ(Menu()._currentMapID, 0) << arrow;
    }
}

TEST_F(MenuTest, ResearchSpendsExactlyThePriceAndIsRefusedOneBelow) {
    struct Case {
        int32_t money;
        bool researched;
        int32_t moneyAfter;
    };
    // The price of map 1 is 800: with exactly that much 0 is left, and with 799 nothing changes.
    for (const Case& c : {Case{800, true, 0}, Case{799, false, 799}}) {
        SCOPED_TRACE(c.money);
        // Each case begins on an empty store. Without it the map researched in the first case
        // would still be open in the second.
        _store.Close();
        fs::remove_all(_data);
        ASSERT_TRUE(_store.Open(_data.string()));
        Store(ProgressKeys::kMoney, c.money);
        Load();
        ToSelector();
        TapEntry(kBoard2 + "/PLAY BUTTON");
        TapEntry(kBoard3 + "/Right Arrow");
        TapEntry(kBoard3 + "/Research Window/Research Header");
        // The tap is handled at once; the frames let the popup and the flash of the display begin.
        Frames(2);
        EXPECT_EQ(Stored(ProgressKeys::MapResearched(1)), c.researched ? 1 : 0);
        EXPECT_EQ(Stored(ProgressKeys::kMoney), c.moneyAfter);
        EXPECT_EQ(Room(kBoard3 + "/Play Button")->ActiveSelf(), c.researched);
        EXPECT_EQ(UiText(MenuManagerScript::kMoneyText).GetText(), FormatN0(c.moneyAfter));
        Text& popup = UiText(MenuManagerScript::kMoneyPopup);
        Text& money = UiText(MenuManagerScript::kMoneyText);
        if (c.researched) {
            EXPECT_EQ(popup.GetText(), "-800");
            EXPECT_GT(popup.Alpha(), 0.5f);
        } else {
            // Refused: the display flashes red and comes back to its own colour.
            EXPECT_GT(money.GetColor().r, money.GetColor().g + 0.01f);
            // A little over 1 s, after which the two channels are close together again.
            Frames(70);
            EXPECT_NEAR(money.GetColor().g, money.GetColor().r, 0.3f);
        }
    }
}

// The research strip takes a tap anywhere on it: the word, the coin and the price.
TEST_F(MenuTest, TheWholeResearchStripTakesTheTap) {
    Load();
    ToSelector();
    TapEntry(kBoard2 + "/PLAY BUTTON");
    // The camera must have come to rest, since its position is the start of the rays below.
    Frames(130);
    TapEntry(kBoard3 + "/Right Arrow");
    Frames(2);
    const Camera* camera = Camera::Main(_engine);
    ASSERT_NE(camera, nullptr);
    const Vec3 eye = camera->GetTransform().Position();
    for (const char* part : {"Research Header", "Coin", "Research Price"}) {
        const Vec3 at = Room(kBoard3 + "/Research Window/" + part)->GetTransform().Position();
        RaycastHit hit;
        // The ray runs from the camera through the middle of each part, as a tap on it would. The
        // first collider it meets has to be the header's, also where the coin or the price is
        // aimed at.
        ASSERT_TRUE(_physics.Raycast(eye, glm::normalize(at - eye), 100, hit)) << part;
        EXPECT_EQ(hit._collider->GetObject().Name(), "Research Header") << part;
    }
}

TEST_F(MenuTest, BackDuringTheFlipSnapsItAndLocksTapsUntilTheFlipBackEnds) {
    Load();
    ToSelector();
    // Read before the entry is tapped, while the label still has no strike.
    const uint8_t authored = Style(kBoard2 + "/PLAY BUTTON");
    TapEntry(kBoard2 + "/PLAY BUTTON");
    Frames(20);  // the selector board is still flipping away
    TapEntry(kBoard3 + "/Back Button");
    EXPECT_EQ(Menu()._currentMenu, Menus::Selector);
    EXPECT_FALSE(Menu()._isAllowToClick);
    // The flip away landed at once (and its callback ran); the flip back has just begun.
    EXPECT_EQ(Style(kBoard2 + "/PLAY BUTTON"), authored);
    Frames(1);
    // One frame into the flip back the board is still near the 20 degrees where the flip away
    // ends; anything from 8 to 32 passes.
    EXPECT_NEAR(Room(kBoard2)->GetTransform().LocalEulerAngles().x, 20, 12);
    // A tap while it flips back is ignored, not queued.
    Play("0 pointer down 640 283\n1 pointer up 640 283\n", 30);
    EXPECT_EQ(Menu()._currentMenu, Menus::Selector);
    EXPECT_TRUE(Room(kBoard3)->ActiveSelf());
    // Together with the 31 frames before, 66 frames (1.1 s) have passed since Back, which is
    // enough for the flip back to end and unlock the taps.
    Frames(35);
    EXPECT_TRUE(Menu()._isAllowToClick);
    EXPECT_FALSE(Room(kBoard3)->ActiveSelf());
    EXPECT_NEAR(Room(kBoard2)->GetTransform().LocalEulerAngles().x, 0, 0.5);
    // Only the tap on the title board is counted: the one during the flip was ignored, and
    // TapEntry does not go through the pointer.
    EXPECT_EQ(Menu().Taps(), 1);
}

TEST_F(MenuTest, PlayShowsLoadingThenLoadsTheMapNamedInTheList) {
    Load();
    ToSelector();
    TapEntry(kBoard2 + "/PLAY BUTTON");
    TapEntry(kBoard3 + "/Play Button");
    // The label changes within the tap itself, before the scene does, so the player sees it while
    // the map loads.
    EXPECT_EQ(Label(kBoard3 + "/Map Name"),
              LocalizationManager::instance->GetLocalizedValue("Loading"));
    EXPECT_EQ(_engine.ActiveSceneName(), "Main Menu");
    // The load was only asked for so far; it is carried out within the next frame.
    Frames(1);
    EXPECT_EQ(_engine.ActiveSceneName(), "Old Farm");
}

TEST_F(MenuTest, DesktopKeysStandForTheBoardsEntries) {
    // More than the 800 that map 1 costs, so Return on the locked map can succeed.
    Store(ProgressKeys::kMoney, 5000);
    Load();
    Play("0 key Return down\n1 key Return up\n", 2);
    EXPECT_EQ(Menu()._currentMenu, Menus::Selector);
    // Return means another entry on each board: it leaves the title board, opens the maps from the
    // selector and researches a locked map.
    Play("0 key Return down\n1 key Return up\n", 2);
    EXPECT_EQ(Menu()._currentMenu, Menus::MapSelector);
    Play("0 key Right down\n1 key Right up\n", 2);
    EXPECT_EQ(Menu()._currentMapID, 1);
    Play("0 key Return down\n1 key Return up\n", 2);  // a locked map: Return researches it
    EXPECT_EQ(Stored(ProgressKeys::MapResearched(1)), 1);
    Play("0 key Left down\n1 key Left up\n", 2);
    EXPECT_EQ(Menu()._currentMapID, 0);
    Play("0 key Escape down\n1 key Escape up\n", 2);
    EXPECT_EQ(Menu()._currentMenu, Menus::Selector);
    // Escape stands for the Back button and locks the taps in the same way while the board flips.
    EXPECT_FALSE(Menu()._isAllowToClick);
}

// --- The garage ---------------------------------------------------------------------------

namespace {
// The first path is joined with a control's name and looked up below Canvas, so it ends in a
// slash; the second is a complete path below Level.
const std::string kCarBottom = "VehicleMenu/Main Menu Bottom/";
const std::string kCarStand = "Car Selector Section/Interactive Objects/Car";
}  // namespace

TEST_F(MenuTest, GarageOpensOnTheChosenVehicleAndBrowsesWrapping) {
    Load();
    // Stored after the menu has started but before the garage opens: the garage reads ownership,
    // choice and levels when it opens its page.
    Store(ProgressKeys::CarPurchased(2), 1);
    Store(ProgressKeys::kUsedCarID, 2);
    Store(ProgressKeys::CarSpeed(2), 3);
    ToSelector();
    TapEntry(kBoard2 + "/VEHICLES BUTTON");
    MenuManagerScript& menu = Menu();
    EXPECT_EQ(menu._currentMenu, Menus::Vehicles);
    EXPECT_EQ(menu._currentVehiclePage, 2);
    EXPECT_EQ(Priority("CarSelection Camera"), 1);
    // The vehicle in use cannot be chosen again, so the button is off and names the state instead
    // of an action.
    EXPECT_FALSE(UiButton(kCarBottom + "Buy Button").Interactable());
    EXPECT_EQ(UiText(kCarBottom + "Buy Button").GetText(), "Selected");
    EXPECT_EQ(UiText(kCarBottom + "Buy Button").GetColor().r, 0.0f);
    EXPECT_EQ(UiText(kCarBottom + "Frame Car Name").GetText(), menu._vehiclesName[2]);
    Object* speed = Ui(kCarBottom + "Frame Car Speed");
    // Speed level 3 lights the first three of the five bars: green at 1.0 is lit, 0.4 is unlit.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(speed->Child(size_t(i))->GetComponent<Image>()->GetColor().g, i < 3 ? 1.0f : 0.4f)
            << i;
    Frames(70);
    EXPECT_EQ(UiText(kCarBottom + "Buy Button").Alpha(), 1.0f);  // faded in over 1 s

    struct Step {
        bool next;
        int page;
    };
    // With four vehicles and page 2 at the start, forward gives 3 and then wraps to 0; back wraps
    // to 3 and runs down to 0.
    for (const Step& s : {Step{true, 3}, Step{true, 0}, Step{false, 3}, Step{false, 2},
                          Step{false, 1}, Step{false, 0}}) {
        menu.SwitchVehiclePages(s.next);
        Frames(1);
        EXPECT_EQ(menu._currentVehiclePage, s.page);
        ASSERT_EQ(Room(kCarStand)->ChildCount(), 1u);
        EXPECT_EQ(Room(kCarStand)->Child(0)->Name(),
                  menu._vehicleTemplates[size_t(s.page)]->Name());
    }
    // Two switches in one frame never leave two models on the stand.
    menu.SwitchVehiclePages(true);
    menu.SwitchVehiclePages(true);
    Frames(1);
    // The frame before this check lets the models of the pages passed over go; just the last one
    // may stay.
    EXPECT_EQ(Room(kCarStand)->ChildCount(), 1u);
}

TEST_F(MenuTest, AVehicleNotOwnedShowsItsPriceAndCanBeBoughtOnlyWithTheMoney) {
    struct Case {
        int32_t money;
        bool enabled;
    };
    Load();
    ToSelector();
    TapEntry(kBoard2 + "/VEHICLES BUTTON");
    MenuManagerScript& menu = Menu();
    // Taken from the menu's own list, so the test still holds when the price changes.
    const int32_t price = menu._vehiclesPrice[1];
    // Exactly the price is enough and one less is not. The second case also leaves the store one
    // short for the stale press below.
    for (const Case& c : {Case{price, true}, Case{price - 1, false}}) {
        Store(ProgressKeys::kMoney, c.money);
        menu.CheckVehiclePage(1);
        EXPECT_TRUE(Ui("Buy Window")->ActiveSelf());
        EXPECT_EQ(UiText("Buy Window/Price Text").GetText(), FormatN0(price));
        EXPECT_EQ(UiText(kCarBottom + "Buy Button").GetText(), "Buy");
        EXPECT_EQ(UiButton(kCarBottom + "Buy Button").Interactable(), c.enabled) << c.money;
        // Levels belong to an owned vehicle, so the level frames stay hidden until it is bought.
        EXPECT_FALSE(Ui(kCarBottom + "Frame Car Speed")->ActiveSelf());
        EXPECT_FALSE(Ui(kCarBottom + "Frame Car Fuel")->ActiveSelf());
    }
    // A stale button (the money went down since the page was drawn) buys nothing.
    menu.BuySelectVehicle();
    EXPECT_EQ(Stored(ProgressKeys::CarPurchased(1)), 0);
    EXPECT_EQ(Stored(ProgressKeys::kMoney), price - 1);
    // A refused purchase must not choose the vehicle either.
    EXPECT_EQ(Stored(ProgressKeys::kUsedCarID), 0);

    // Ten more than the price, so the rest of 10 shows that it was taken exactly once.
    Store(ProgressKeys::kMoney, price + 10);
    Store(ProgressKeys::kSpares, 1);
    menu.CheckVehiclePage(1);
    menu.BuySelectVehicle();
    menu.BuySelectVehicle();  // a second press in the same frame spends nothing more
    EXPECT_EQ(Stored(ProgressKeys::CarPurchased(1)), 1);
    EXPECT_EQ(Stored(ProgressKeys::kMoney), 10);
    // Buying a vehicle also chooses it.
    EXPECT_EQ(Stored(ProgressKeys::kUsedCarID), 1);
    EXPECT_EQ(UiText(MenuManagerScript::kMoneyText).GetText(), "10");
    Text& popup = UiText(MenuManagerScript::kMoneyPopup);
    EXPECT_EQ(popup.GetText(), FormatN0(-price));
    EXPECT_EQ(popup.GetColor().r, 1.0f);
    EXPECT_EQ(popup.GetColor().g, 0.0f);
    EXPECT_FALSE(Ui("Buy Window")->ActiveSelf());
    EXPECT_FALSE(UiButton(kCarBottom + "Buy Button").Interactable());
    EXPECT_EQ(UiText(kCarBottom + "Buy Button").GetText(), "Selected");
    for (const char* frame : {"Frame Car Speed", "Frame Car Fuel"}) {
        // A new vehicle is at level 0, so all five bars are unlit. The single spare covers the
        // first level, which costs 1, so both upgrade buttons are on.
        Object* bars = Ui(kCarBottom + frame);
        EXPECT_TRUE(bars->ActiveSelf());
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(bars->Child(size_t(i))->GetComponent<Image>()->GetColor().r, 0.4f);
        EXPECT_TRUE(bars->GetComponentInChildren<Button>(true)->Interactable()) << frame;
    }
    // Selecting an owned vehicle is free.
    menu.CheckVehiclePage(0);
    EXPECT_TRUE(UiButton(kCarBottom + "Buy Button").Interactable());
    EXPECT_EQ(UiText(kCarBottom + "Buy Button").GetText(), "Select");
    menu.BuySelectVehicle();
    EXPECT_EQ(Stored(ProgressKeys::kUsedCarID), 0);
    EXPECT_EQ(Stored(ProgressKeys::kMoney), 10);
    // Buying and choosing touch the money alone; the spare is still there.
    EXPECT_EQ(Stored(ProgressKeys::kSpares), 1);
}

TEST_F(MenuTest, UpgradesCostTheNewLevelAndStopAtTheCap) {
    Load();
    ToSelector();
    // Levels 1 to 5 cost 1 + 2 + 3 + 4 + 5 = 15, and two are left over for the fuel.
    Store(ProgressKeys::kSpares, 15 + 2);
    TapEntry(kBoard2 + "/VEHICLES BUTTON");
    MenuManagerScript& menu = Menu();
    Object* speed = Ui(kCarBottom + "Frame Car Speed");
    Button& speedUp = *speed->GetComponentInChildren<Button>(true);
    Button& fuelUp = *Ui(kCarBottom + "Frame Car Fuel")->GetComponentInChildren<Button>(true);
    // Raising to a level costs as many spares as the level's number, so the stock goes 17, 16, 14,
    // 11, 7 and 2.
    for (int32_t level = 1; level <= 5; ++level) {
        ASSERT_TRUE(speedUp.Interactable()) << level;
        const int32_t spares = Stored(ProgressKeys::kSpares);
        menu.UpgradeVehicle(true);
        EXPECT_EQ(Stored(ProgressKeys::CarSpeed(0)), level);
        EXPECT_EQ(Stored(ProgressKeys::kSpares), spares - level);
        EXPECT_EQ(UiText(MenuManagerScript::kSparesPopup).GetText(), std::to_string(-level));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(speed->Child(size_t(i))->GetComponent<Image>()->GetColor().g,
                      i < level ? 1.0f : 0.4f);
    }
    // At the cap, with 2 spares left: speed is disabled, fuel level 0 costs 1 and is enabled.
    EXPECT_EQ(Stored(ProgressKeys::kSpares), 2);
    EXPECT_FALSE(speedUp.Interactable());
    EXPECT_TRUE(fuelUp.Interactable());
    // Called directly, since a disabled button would not pass the press on; the method has to
    // check the cap by itself.
    menu.UpgradeVehicle(true);  // a stale press at the cap
    EXPECT_EQ(Stored(ProgressKeys::CarSpeed(0)), 5);
    EXPECT_EQ(Stored(ProgressKeys::kSpares), 2);
    menu.UpgradeVehicle(false);
    menu.UpgradeVehicle(false);  // fuel 1 -> 2 would cost 2 with 1 left: refused
    EXPECT_EQ(Stored(ProgressKeys::CarFuel(0)), 1);
    // 2 - 1 = 1: the first fuel level was paid for and the refused second one took nothing.
    EXPECT_EQ(Stored(ProgressKeys::kSpares), 1);
    EXPECT_FALSE(fuelUp.Interactable());
    EXPECT_EQ(UiText(MenuManagerScript::kSparesText).GetText(), "1");
}

// --- The armoury --------------------------------------------------------------------------

namespace {
const std::string kWeaponBottom = "WeaponMenu/Main Menu Bottom/";
const std::string kHolder = "Weapon Selector Section/Interactive Objects/Weapon";
}  // namespace

TEST_F(MenuTest, ArmouryChoosesMeleeWeaponsAndKeepsFirearmsInTheArsenal) {
    // Enough for both purchases below, so the money never decides the state of a button.
    Store(ProgressKeys::kMoney, 100000);
    Load();
    ToSelector();
    TapEntry(kBoard2 + "/WEAPONS BUTTON");
    MenuManagerScript& menu = Menu();
    EXPECT_EQ(menu._currentMenu, Menus::Weapons);
    EXPECT_EQ(menu._currentWeaponPage, 0);
    EXPECT_EQ(Style(kBoard2 + "/WEAPONS BUTTON") & kFontStrikethrough, kFontStrikethrough);
    // Checks the button and its caption together. The caption is compared through its key, so a
    // reworded text file does not break the test.
    auto expectButton = [&](bool enabled, const char* key) {
        EXPECT_EQ(UiButton(kWeaponBottom + "Buy Button").Interactable(), enabled) << key;
        EXPECT_EQ(UiText(kWeaponBottom + "Buy Button").GetText(),
                  LocalizationManager::instance->GetLocalizedValue(key));
    };
    // Weapon 0 is the starting weapon of a new game: already chosen, so the button is off. Melee
    // weapons use no ammunition and hide that frame.
    expectButton(false, "StarterWeapon");
    EXPECT_TRUE(Ui(kWeaponBottom + "Frame Weapon Damage")->ActiveSelf());
    EXPECT_FALSE(Ui(kWeaponBottom + "Frame Weapon Ammo")->ActiveSelf());
    EXPECT_EQ(UiText(kWeaponBottom + "Frame Weapon Name").GetText(),
              menu._weaponsTemplates[0]->Name());

    // An owned melee weapon not chosen: choosing it is free and disables the button.
    menu.CheckWeaponPage(2);
    // The caption is the same before and after the choice; only the state of the button tells them
    // apart.
    expectButton(true, "StarterWeapon");
    menu.BuySelectWeapon();
    EXPECT_EQ(Stored(ProgressKeys::kUsedWeaponID), 2);
    EXPECT_EQ(Stored(ProgressKeys::kMoney), 100000);
    expectButton(false, "StarterWeapon");

    // An owned firearm cannot be chosen and shows both frames.
    menu.CheckWeaponPage(1);
    expectButton(false, "InArsenal");
    EXPECT_TRUE(Ui(kWeaponBottom + "Frame Weapon Ammo")->ActiveSelf());
    menu.BuySelectWeapon();  // a stale press
    // Weapon 2 has to stay chosen: the method refuses a firearm by itself and does not rely on the
    // disabled button.
    EXPECT_EQ(Stored(ProgressKeys::kUsedWeaponID), 2);

    // Buying a firearm spends its price and leaves the starting weapon alone.
    menu.CheckWeaponPage(3);
    expectButton(true, "Buy");
    menu.BuySelectWeapon();
    EXPECT_EQ(Stored(ProgressKeys::WeaponPurchased(3)), 1);
    // The price comes from the list, and the earlier free choice has taken nothing from the
    // 100000.
    EXPECT_EQ(Stored(ProgressKeys::kMoney), 100000 - menu._weaponsPrice[3]);
    EXPECT_EQ(Stored(ProgressKeys::kUsedWeaponID), 2);
    expectButton(false, "InArsenal");
    // Buying a melee weapon also chooses it.
    menu.CheckWeaponPage(5);
    menu.BuySelectWeapon();
    EXPECT_EQ(Stored(ProgressKeys::kUsedWeaponID), 5);
    expectButton(false, "StarterWeapon");
    EXPECT_FALSE(Ui(kWeaponBottom + "Frame Weapon Ammo")->ActiveSelf());
    // A melee weapon's ammunition is never raised, even by a stale press.
    Store(ProgressKeys::kSpares, 10);
    menu.UpgradeWeapon(false);
    EXPECT_EQ(Stored(ProgressKeys::WeaponAmmo(5)), 0);
    menu.UpgradeWeapon(true);
    // The first damage level costs 1, so 10 spares become 9; the refused ammunition upgrade before
    // it cost nothing.
    EXPECT_EQ(Stored(ProgressKeys::WeaponDamage(5)), 1);
    EXPECT_EQ(Stored(ProgressKeys::kSpares), 9);
}

TEST_F(MenuTest, EachWeaponRisesOutOfTheHolderAndSinksOnExit) {
    Load();
    ToSelector();
    TapEntry(kBoard2 + "/WEAPONS BUTTON");
    // One second after opening, the holder stands at its full height and size.
    Frames(60);
    Object* holder = Room(kHolder);
    EXPECT_NEAR(holder->GetTransform().LocalPosition().y, 2.5f, 1e-3);
    EXPECT_NEAR(holder->GetTransform().LocalScale().x, 1.0f, 1e-3);
    Menu().SwitchWeaponPages(false);
    Frames(1);
    // Back from page 0 wraps to 6, the last of the seven weapons.
    EXPECT_EQ(Menu()._currentWeaponPage, 6);
    // Switching restarts the rise from the case, at scale 0.
    EXPECT_LT(holder->GetTransform().LocalPosition().y, 1.0f);
    EXPECT_LT(holder->GetTransform().LocalScale().x, 0.2f);
    EXPECT_NEAR(holder->GetTransform().LocalPosition().x, 25.45f, 1e-3);
    // The holder carries only the weapon of the current page, and the name confirms that it is the
    // one for page 6.
    ASSERT_EQ(holder->ChildCount(), 1u);
    EXPECT_EQ(holder->Child(0)->Name(), "Rocket Launcher");
    Menu().SwitchWeaponPages(true);
    EXPECT_EQ(Menu()._currentWeaponPage, 0);

    Menu().ExitWeaponSelectorMenu();
    EXPECT_EQ(Priority("WeaponSelection Camera"), 0);
    EXPECT_EQ(Style(kBoard2 + "/WEAPONS BUTTON") & kFontStrikethrough, 0);
    // Longer than the 2 s during which leaving keeps the taps locked, so the section is switched
    // off by now.
    Frames(130);
    EXPECT_NEAR(holder->GetTransform().LocalScale().x, 0.0f, 1e-3);
    EXPECT_FALSE(Room("Weapon Selector Section")->ActiveSelf());
    EXPECT_TRUE(Menu()._isAllowToClick);
    // Pressing the armoury's buttons after it closed does nothing.
    Store(ProgressKeys::kSpares, 10);
    // The panel is closed, so the call must leave the spares alone although there are enough of
    // them.
    Menu().UpgradeWeapon(true);
    EXPECT_EQ(Stored(ProgressKeys::kSpares), 10);
}

TEST_F(MenuTest, ReportListsTheTargetsOnScreenWithTheirRectsOnTheReferenceCanvas) {
    Load();
    nlohmann::json menu = MenuReport();
    // The title board, and the settings button and the desktop's Quit entry beside it.
    ASSERT_EQ(menu["targets"].size(), 3u);
    EXPECT_EQ(menu["targets"][0]["name"], "TAP TO PLAY");
    EXPECT_TRUE(menu["targets"][0]["pressable"]);
    EXPECT_EQ(menu["targets"][1]["path"], "Canvas/Settings Button");
    EXPECT_TRUE(menu["targets"][1]["pressable"]);
    EXPECT_EQ(menu["targets"][2]["path"], "Canvas/Quit Button");
    EXPECT_TRUE(menu["targets"][2]["pressable"]);
    ToSelector();
    TapEntry(kBoard2 + "/VEHICLES BUTTON");
    // Waits until the camera has left the selector board and the panel has faded in; both decide
    // what the report lists.
    Frames(100);
    menu = MenuReport();
    EXPECT_EQ(menu["state"], "Vehicles");
    EXPECT_EQ(menu["taps"], 1);
    std::vector<std::string> canvas;
    // Targets in the room and on the canvas share one list. Rects are in units of the 1280 x 720
    // canvas, and the extra half unit at the right and bottom edge allows for rounding.
    for (const auto& t : menu["targets"]) {
        if (t["kind"] == "canvas")
            canvas.push_back(t["name"]);
        EXPECT_NE(t["name"], "PLAY BUTTON");  // the selector board is out of view
        const auto& r = t["rect"];
        EXPECT_GE(float(r[0]), 0);
        EXPECT_LE(float(r[0]) + float(r[2]), 1280.5f);
        EXPECT_LE(float(r[1]) + float(r[3]), 720.5f);
    }
    // The order is part of the check. The name Upgrade Button comes twice, once for the speed
    // frame and once for the fuel frame.
    EXPECT_EQ(canvas,
              (std::vector<std::string>{"Settings Button", "Upgrade Button", "Upgrade Button",
                                        "Buy Button", "Back Button", "Left Arrow", "Right Arrow"}));
    // Tapping a listed rect's centre presses that button.
    for (const auto& t : menu["targets"])
        if (t["name"] == "Right Arrow" && t["pressable"]) {
            const auto& r = t["rect"];
            // The loop runs over a report made earlier, so the frames played by the tap do not
            // disturb it.
            Tap({float(r[0]) + float(r[2]) / 2, float(r[1]) + float(r[3]) / 2});
        }
    EXPECT_EQ(Menu()._currentVehiclePage, 1);
}

// On a 4:3 tablet, a 16:9 and a 19.5:9 phone, the garage's and the armoury's bottom row (the
// back button, the level frames, the buy button) stays on the screen and its pieces apart, so
// nothing covers a neighbour and no tap lands on the wrong one.
TEST_F(MenuTest, PanelRowsStayOnScreenAndApartOnEveryScreenShape) {
    // The two panels differ only in the board entry that opens them and in the names of their
    // level frames, so one loop can check both.
    const struct {
        const char* _entry;
        const char* _panel;
        const char* _frames[2];
    } panels[] = {
        {"/VEHICLES BUTTON", "VehicleMenu", {"Frame Car Speed", "Frame Car Fuel"}},
        {"/WEAPONS BUTTON", "WeaponMenu", {"Frame Weapon Damage", "Frame Weapon Ammo"}},
    };
    // All three are 720 high: 960 is 4:3, 1280 is 16:9 and 1560 is 19.5:9 (1560 / 720 = 2.17).
    for (const Vec2 screen : {Vec2{960, 720}, Vec2{1280, 720}, Vec2{1560, 720}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        // The input and the renderer each keep a screen size. They must be given the same one, or
        // taps and layout would not agree.
        _input.SetScreenSize(screen);
        _renderer.SetHeadlessScreenSize(screen);
        Load();
        ToSelector();
        for (const auto& panel : panels) {
            SCOPED_TRACE(panel._panel);
            TapEntry(kBoard2 + panel._entry);
            Frames(100);
            const std::string row = std::string(panel._panel) + "/Main Menu Bottom/";
            // Left to right: each piece ends before the next one starts.
            const std::string pieces[] = {row + "Back Button", row + panel._frames[0],
                                          row + "Buy Button"};
            // Starting at 0 makes the first comparison a check against the left edge of the
            // screen; from then on each piece must begin where the one before has ended or later.
            float previousRight = 0;
            for (const std::string& piece : pieces) {
                const auto* rect = Ui(piece)->GetComponent<RectTransform>();
                EXPECT_GE(rect->ScreenMin().x, previousRight) << piece;
                previousRight = rect->ScreenMax().x;
            }
            EXPECT_LE(previousRight, screen.x);
            // The second frame (hidden for a melee weapon) sits under the first.
            Object* second = Ui(row + panel._frames[1]);
            if (second->ActiveInHierarchy()) {
                // Equal left edges mean that the two frames form one column.
                EXPECT_EQ(second->GetComponent<RectTransform>()->ScreenMin().x,
                          Ui(row + panel._frames[0])->GetComponent<RectTransform>()->ScreenMin().x);
            }
            // Each panel has its own way out, and it must be closed before the entry of the next
            // one is tapped.
            if (Menu()._currentMenu == Menus::Vehicles)
                Menu().ExitVehicleSelectorMenu();
            else
                Menu().ExitWeaponSelectorMenu();
            Frames(130);  // the panel's fade-out
        }
        // The world is emptied before the next screen size is set, so the next menu is laid out
        // for the new shape from the start.
        _engine.GetWorld().Clear(false);
    }
}

// The settings button shares the title board's screen: its tap opens the panel and the board
// stays; while the panel shows, taps and keys reach only the panel; each choice is applied at
// once and kept in the settings file.
// A browser's page is left by closing its tab: its title board has no Quit entry and Escape
// asks nothing there.
TEST_F(MenuTest, ABrowsersPageOffersNoQuit) {
    // A source that brings no events of its own, so only the replayed script acts. Its answer to
    // QuitsFromInside is the one thing the menu is tested for here.
    struct Page : InputSource {
        void Pump(InputSystem&) override {}
        Vec2 ScreenSize() const override { return {1280, 720}; }
        bool QuitsFromInside() const override { return false; }
    } page;
    _input.SetSource(&page);
    Load();
    Play("0 key Escape down\n1 key Escape up\n", 3);
    EXPECT_FALSE(Ui("Quit Button")->ActiveSelf());
    EXPECT_FALSE(Ui("Quit Window")->ActiveSelf());
    EXPECT_EQ(MenuReport()["quit"], (nlohmann::json{{"offered", false}, {"asked", false}}));
    // The source is a local of this test and ends before the fixture's input does, so the input
    // must let go of it first.
    _input.SetSource(nullptr);
}

TEST_F(MenuTest, SettingsPanelOpensFromTheTitleBoardAndKeepsItsChoices) {
    // The settings file is opened before the scene loads and lies in the test's own data folder,
    // which keeps the run apart from real settings.
    _settings.Open((_data / "settings.json").string());
    Load();
    const nlohmann::json menu = MenuReport();
    // Points into the report above, which stays unchanged while the pointer is in use.
    const nlohmann::json* button = nullptr;
    for (const auto& t : menu["targets"])
        if (t["path"] == "Canvas/Settings Button")
            button = &t;
    ASSERT_NE(button, nullptr) << menu.dump();
    const auto& r = (*button)["rect"];
    Tap({float(r[0]) + float(r[2]) / 2, float(r[1]) + float(r[3]) / 2});
    Frames(2);
    EXPECT_TRUE(Ui("Settings Panel")->ActiveSelf());
    EXPECT_EQ(Menu()._currentMenu, Menus::Main) << "the title board did not flip";
    Tap({100, 680});  // on the panel's backdrop, beside its window
    EXPECT_EQ(Menu()._currentMenu, Menus::Main);

    auto& panel = *Ui("Settings Panel")->GetComponent<SettingsPanelScript>();
    struct Step {
        void (*_do)(SettingsPanelScript&);
        float _music, _sound;
        GraphicsQuality _quality;
        bool _swapped;
        const char* _musicText;
    };
    // The steps build on each other, so each row lists the whole state after it. One press moves
    // the volume by a quarter: 1 goes to 0.75, and six more presses pass 0.5 and 0.25 and stop at
    // 0, shown as "Off". The lambdas capture nothing, which lets them be plain function pointers.
    const Step steps[] = {
        {[](SettingsPanelScript& p) { p.ChangeMusicVolume(-1); }, 0.75f, 1, GraphicsQuality::High,
         false, "75 %"},
        {[](SettingsPanelScript& p) {
             for (int i = 0; i < 6; ++i)
                 p.ChangeMusicVolume(-1);
         },
         0, 1, GraphicsQuality::High, false, "Off"},
        {[](SettingsPanelScript& p) { p.ChangeSoundVolume(1); }, 0, 1, GraphicsQuality::High, false,
         "Off"},  // already at full
        {[](SettingsPanelScript& p) { p.ChooseQuality(0); }, 0, 1, GraphicsQuality::Low, false,
         "Off"},
        {[](SettingsPanelScript& p) { p.ChooseQuality(7); }, 0, 1, GraphicsQuality::Low, false,
         "Off"},  // no such quality: nothing changes
        {[](SettingsPanelScript& p) { p.SwitchSticks(); }, 0, 1, GraphicsQuality::Low, true, "Off"},
    };
    for (const Step& step : steps) {
        step._do(panel);
        EXPECT_FLOAT_EQ(_settings.Values()._musicVolume, step._music);
        EXPECT_FLOAT_EQ(_settings.Values()._soundVolume, step._sound);
        EXPECT_EQ(_renderer.Quality(), step._quality) << "applied at once";
        EXPECT_EQ(_settings.Values()._sticksSwapped, step._swapped);
        EXPECT_EQ(UiText("Settings Panel/Window/Music Row/Value").GetText(), step._musicText);
    }
    // The volume has reached the audio bus as well as the stored value.
    EXPECT_EQ(_audio.BusVolume(AudioBus::Music), 0);
    SettingsValues kept;
    std::string error;
    // The file is read back into separate values, so the checks see what was written to disk and
    // not what the settings hold in memory.
    ASSERT_TRUE(SettingsFile::Load((_data / "settings.json").string(), kept, error)) << error;
    EXPECT_EQ(kept._musicVolume, 0);
    EXPECT_EQ(kept._quality, GraphicsQuality::Low);
    EXPECT_TRUE(kept._sticksSwapped);

    // Escape closes the panel (its Close button's key) and is not also taken by the room.
    Play("0 key Escape down\n1 key Escape up\n", 3);
    EXPECT_FALSE(Ui("Settings Panel")->ActiveSelf());
    EXPECT_EQ(Menu()._currentMenu, Menus::Main);
    Tap({640, 360});
    EXPECT_EQ(Menu()._currentMenu, Menus::Selector) << "the board takes taps again";
}

// The reset asks first; confirmed, every key is gone and the menu starts as on a new install.
TEST_F(MenuTest, ResetProgressAsksFirstAndThenStartsTheMenuAfresh) {
    Store(ProgressKeys::kMoney, 900);
    Store(ProgressKeys::kHintsDone, ProgressKeys::kAllHints);
    Load();
    // Stored after the start, so it is a choice that the reset has to undo.
    Store(ProgressKeys::kUsedCarID, 2);
    auto& panel = *Ui("Settings Panel")->GetComponent<SettingsPanelScript>();
    panel.OpenSettings();
    // Asking only opens the window; the erasing waits for ConfirmResetProgress, which is why the
    // money is checked after the cancel.
    panel.AskResetProgress();
    EXPECT_TRUE(Ui("Settings Panel/Window/Confirm Window")->ActiveSelf());
    panel.CancelResetProgress();
    EXPECT_FALSE(Ui("Settings Panel/Window/Confirm Window")->ActiveSelf());
    EXPECT_EQ(Stored(ProgressKeys::kMoney), 900) << "nothing is erased without the yes";
    panel.AskResetProgress();
    panel.ConfirmResetProgress();
    Frames(2);
    // One load by the test and one by the reset.
    EXPECT_EQ(_engine.SceneLoadCount(), 2) << "the menu started again";
    EXPECT_EQ(Stored(ProgressKeys::kMoney), 0);
    EXPECT_EQ(Stored(ProgressKeys::kHintsDone), 0);
    EXPECT_EQ(Stored(ProgressKeys::kUsedCarID), 0);
    // The flag is 1 again although every key was erased, so the first-run step must have run anew;
    // vehicle 0 being owned comes from the same step.
    EXPECT_EQ(Stored(ProgressKeys::kIsFirstTime), 1) << "the first-run values were written again";
    EXPECT_EQ(Stored(ProgressKeys::CarPurchased(0)), 1);
    EXPECT_EQ(UiText(MenuManagerScript::kMoneyText).GetText(), "0");
}

// Before it is bought a vehicle shows what it is like; every + says what its next level costs.
TEST_F(MenuTest, GaragePagesShowAnUnboughtVehiclesRatingsAndTheCostOnEachPlus) {
    // Speed stands at level 2, so its next level costs 3, one more than the spares at hand: the
    // cost is shown but the button is off. Fuel is at the cap of 5 and shows MAX instead of a
    // cost.
    Store(ProgressKeys::kSpares, 2);
    Store(ProgressKeys::CarSpeed(0), 2);
    Store(ProgressKeys::CarFuel(0), 5);
    Load();
    ToSelector();
    TapEntry(kBoard2 + "/VEHICLES BUTTON");
    Frames(70);
    const std::string bottom = "VehicleMenu/Main Menu Bottom/";
    EXPECT_FALSE(Ui(bottom + "Stats")->ActiveSelf()) << "an owned vehicle shows its levels";
    EXPECT_EQ(Ui(bottom + "Frame Car Speed/Upgrade Button/Cost")->GetComponent<Text>()->GetText(),
              "3");
    EXPECT_FALSE(UiButton(bottom + "Frame Car Speed/Upgrade Button").Interactable());
    EXPECT_EQ(Ui(bottom + "Frame Car Fuel/Upgrade Button/Cost")->GetComponent<Text>()->GetText(),
              "MAX");
    // Selected reads as a state: a plain badge, not a greyed button.
    const Image& face = *Ui(bottom + "Buy Button")->GetComponent<Image>();
    EXPECT_GT(face.GetColor().r, 0.8f);
    // The button is off but keeps a plain white state colour, so its face is not dimmed.
    EXPECT_EQ(UiButton(bottom + "Buy Button").StateColor(), (Color{1, 1, 1, 1}));

    Menu().SwitchVehiclePages(true);
    Frames(30);
    const auto& speeds = Menu()._vehiclesSpeedRating;
    // Asserted before the index below, since reading past the end of the list would be undefined.
    ASSERT_GT(speeds.size(), 1u);
    EXPECT_TRUE(Ui(bottom + "Stats")->ActiveInHierarchy());
    EXPECT_FALSE(Ui(bottom + "Frame Car Speed")->ActiveSelf()) << "no levels before buying";
    Object* bars = Ui(bottom + "Stats/Row 1/Bars");
    // Counts the lit bars, taking green below 0.5 as unlit; the number must equal the rating of
    // vehicle 1.
    int lit = 0;
    for (size_t i = 0; i < bars->ChildCount(); ++i)
        lit += bars->Child(i)->GetComponent<Image>()->GetColor().g < 0.5f ? 0 : 1;
    EXPECT_EQ(lit, speeds[1]);
    EXPECT_GT(Ui(bottom + "Stats/Row 1/Label")->GetComponent<Text>()->Alpha(), 0.5f)
        << "the ratings fade in with the panel";
    // Far more than needed, so the purchase itself is not in question and only the change from
    // ratings to levels is.
    Store(ProgressKeys::kMoney, 1'000'000);
    Menu().CheckVehiclePage(1);
    Menu().BuySelectVehicle();
    EXPECT_FALSE(Ui(bottom + "Stats")->ActiveSelf()) << "bought: its levels take the place";
    EXPECT_TRUE(Ui(bottom + "Frame Car Speed")->ActiveSelf());
}
