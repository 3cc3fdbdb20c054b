/*
 * Tests how a player's settings move between their JSON file, SettingsValues and a running engine.
 * The first two tests work on the file alone: loading good and bad content, then saving over a
 * file that already holds something. The last one opens the settings on a headless audio system,
 * changes the levels while clips play, and checks the bus volumes, the engine's report and the
 * file. Each test gets a folder of its own through the fixture, whose helpers write and parse the
 * file directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/core/RunReport.h"
#include "platform/settings/Settings.h"
#include "support/TempDir.h"

using namespace hh;
using namespace std::literals;
namespace fs = std::filesystem;

namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    // The stream is a temporary, so it is flushed and closed when the statement ends and the text
    // is on disk before a test loads it. Binary mode keeps the bytes exact, including an embedded
    // zero.
    void Write(const std::string& text) { std::ofstream(_path, std::ios::binary) << text; }
    // Parses the file without SettingsFile, so a test can also see keys that SettingsValues has no
    // field for, such as "volume".
    nlohmann::json Read() {
        nlohmann::json j;
        std::ifstream(_path) >> j;
        return j;
    }
    // These three are initialised in the order they are declared: the folder must exist before its
    // name is taken, and the path is built from that name.
    test::TempDir _temp{"hh-settings"};
    std::string _dir = _temp.String();
    std::string _path = SettingsFile::PathFor(_dir);
};

}  // namespace

// What a player's settings file may hold after a crash, a hand edit or an older version.
TEST_F(SettingsFileTest, ReadsEachKeyAndABadOneKeepsItsDefaultWithOneErrorLine) {
    struct Case {
        std::string_view _file;  // empty without data: no file
        bool _ok;
        SettingsValues _values;
        const char* _errorMentions;
    };
    using Q = GraphicsQuality;
    // In a row that fails, the valid keys still count: a bad quality next to a music volume of 0.5
    // gives 0.5 and the default High. The last row needs the sv suffix, because a plain literal
    // would end at the zero byte and look like valid JSON.
    const Case cases[] = {
        {{}, true, {1, 1, Q::High, false}, ""},
        {R"({"quality": "low"})", true, {1, 1, Q::Low, false}, ""},
        {R"({"quality": "medium", "volume": 3})", true, {1, 1, Q::Medium, false}, ""},
        {R"({"musicVolume": 0, "soundVolume": 0.25, "sticksSwapped": true})",
         true,
         {0, 0.25f, Q::High, true},
         ""},
        {R"({"quality": "ultra", "musicVolume": 0.5})",
         false,
         {0.5f, 1, Q::High, false},
         "\"ultra\""},
        {R"({"quality": 2})", false, {1, 1, Q::High, false}, "quality"},
        {R"({"musicVolume": 1.5, "soundVolume": 0})", false, {1, 0, Q::High, false}, "musicVolume"},
        {R"({"soundVolume": "loud"})", false, {1, 1, Q::High, false}, "soundVolume"},
        {R"({"sticksSwapped": 1})", false, {1, 1, Q::High, false}, "sticksSwapped"},
        {R"({"quality": "lo)", false, {1, 1, Q::High, false}, "not valid JSON"},
        {"", false, {1, 1, Q::High, false}, "not valid JSON"},
        {"[\"low\"]", false, {1, 1, Q::High, false}, "not a JSON object"},
        {"{\"quality\": \"low\"}\0garbage"sv, false, {1, 1, Q::High, false}, "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c._file.data() ? std::string(c._file) : "(no file)");
        fs::remove(_path);
        // Asks for data() and not for empty(), since a file of no bytes and no file at all are
        // different cases. The removal above clears what the previous row left.
        if (c._file.data())
            Write(std::string(c._file));
        // Every field starts away from its default, so a Load that merely left a bad or absent key
        // alone would leave 0.3, Low or true behind and fail below.
        SettingsValues v{0.3f, 0.3f, Q::Low, true};
        std::string error;
        EXPECT_EQ(SettingsFile::Load(_path, v, error), c._ok);
        EXPECT_EQ(v._musicVolume, c._values._musicVolume);
        EXPECT_EQ(v._soundVolume, c._values._soundVolume);
        EXPECT_EQ(v._quality, c._values._quality);
        EXPECT_EQ(v._sticksSwapped, c._values._sticksSwapped);
        EXPECT_NE(error.find(c._errorMentions), std::string::npos) << error;
        if (!c._ok) {
            EXPECT_NE(error.find(SettingsFile::kFileName), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        }
    }
}

TEST_F(SettingsFileTest, SavingWritesEveryKeyAndKeepsTheRestOfTheFile) {
    // "volume" is no setting, so Save has to carry it over from the old file, while "quality" must
    // be replaced.
    Write(R"({"quality": "high", "volume": 3})");
    std::string error;
    ASSERT_TRUE(SettingsFile::Save(_path, {0.6f, 0, GraphicsQuality::Medium, true}, error))
        << error;
    SettingsValues v;
    ASSERT_TRUE(SettingsFile::Load(_path, v, error)) << error;
    EXPECT_EQ(v._quality, GraphicsQuality::Medium);
    EXPECT_FLOAT_EQ(v._musicVolume, 0.6f);
    EXPECT_EQ(v._soundVolume, 0);
    EXPECT_TRUE(v._sticksSwapped);
    const nlohmann::json j = Read();
    EXPECT_EQ(j.at("volume"), 3);
    // 0.6f widened to a double is about 0.60000002, which would not equal 0.6 here.
    EXPECT_EQ(j.at("musicVolume"), 0.6);  // as the player set it, not a float's long tail
    EXPECT_EQ(j.at("quality"), "medium");
    // Only the file itself is left: the temporary copy was renamed over it.
    EXPECT_EQ(std::distance(fs::directory_iterator(_dir), fs::directory_iterator()), 1);

    // A data folder that is a file cannot take settings: an error, no crash.
    EXPECT_FALSE(SettingsFile::Save(SettingsFile::PathFor(_path), {}, error));
    EXPECT_NE(error.find("settings"), std::string::npos);
}

namespace {

// Makes a clip of one constant, non-zero sample at 44100 per second, so 0.5 seconds gives 22050
// samples. The caller owns it; the sources receive a plain pointer.
std::unique_ptr<AudioClip> Tone(float seconds, const char* name) {
    std::vector<int16_t> samples(size_t(seconds * 44100), 1000);
    return std::make_unique<AudioClip>(name, std::move(samples), 44100);
}

// Fills a new report on each call, so it shows the engine as it is now. A section that is absent
// comes back as null, in which Lists finds nothing.
nlohmann::json Section(Engine& engine, const char* key) {
    nlohmann::json report;
    engine.Report().Fill(report);
    return report.value(key, nlohmann::json());
}

bool Lists(const nlohmann::json& list, const char* name) {
    for (const nlohmann::json& entry : list)
        if (entry == name)
            return true;
    return false;
}

}  // namespace

// The music level at 0 means no music sounds, while the game's clock of it runs on; raising
// it brings the loop back, and every change reaches the file for the next run.
TEST_F(SettingsFileTest, MusicOffSilencesTheMusicAtOnceAndRaisingItBringsItBack) {
    // The file leaves out the sound volume, so after opening, the music bus must have the file's 0
    // and the sound bus the default 1.
    Write(R"({"musicVolume": 0, "quality": "low"})");
    Engine engine;
    AudioSystem audio(engine, AudioSystem::Mode::Headless);
    PlayerSettings settings(engine);
    settings.Open(_path);
    EXPECT_EQ(audio.BusVolume(AudioBus::Music), 0);
    EXPECT_EQ(audio.BusVolume(AudioBus::Sound), 1);

    auto track = Tone(1, "track");
    auto shot = Tone(0.5f, "shot");
    Object* speaker = engine.GetWorld().CreateObject("Speaker");
    SoundSource* music = speaker->AddComponent<SoundSource>();
    music->_isMusic = true;
    music->_loop = true;
    music->_clip = track.get();
    SoundSource* effects = engine.GetWorld().CreateObject("Gun")->AddComponent<SoundSource>();
    music->Play();
    effects->PlayOneShot(shot.get());
    // The report is read after a frame has run, here and again after the levels change.
    engine.Frame(1.0 / 60);
    nlohmann::json sound = Section(engine, "audio");
    EXPECT_FALSE(Lists(sound["playing"], "track")) << sound;
    EXPECT_TRUE(Lists(sound["silenced"], "track")) << sound;
    EXPECT_TRUE(Lists(sound["playing"], "shot")) << sound;
    EXPECT_TRUE(music->IsPlaying());  // the game's view of it is the same either way
    EXPECT_EQ(Section(engine, "settings")["musicVolume"], 0);
    EXPECT_EQ(Section(engine, "settings")["quality"], "low");

    // The two levels swap roles. The shot lasts half a second and only two frames of 1/60 pass, so
    // it is still running and must move to "silenced" rather than vanish.
    settings.SetMusicVolume(0.5f);
    settings.SetSoundVolume(0);
    engine.Frame(1.0 / 60);
    sound = Section(engine, "audio");
    EXPECT_TRUE(Lists(sound["playing"], "track")) << sound;
    EXPECT_TRUE(Lists(sound["silenced"], "shot")) << sound;
    SettingsValues kept;
    std::string error;
    // Loaded while the settings are still open: the setters alone must have written the file, and
    // the quality it held from the start must survive them.
    ASSERT_TRUE(SettingsFile::Load(_path, kept, error)) << error;
    EXPECT_EQ(kept._musicVolume, 0.5f);
    EXPECT_EQ(kept._soundVolume, 0);
    EXPECT_EQ(kept._quality, GraphicsQuality::Low);
}
