/*
 * Checks how sound clips are decoded from WAV bytes, found by name and referred to from scenes.
 * The helpers build WAV files in memory from a spec, so a test can change one property and see
 * whether the bytes are decoded or refused. The lookup tests use an engine with the audio
 * components registered and the build's generated sounds as assets. Reading a clip directly
 * reports bad content by throwing ContentError, whereas loading a scene returns false and leaves
 * the reason in the error log.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"

using namespace hh;

namespace {

// Writes the low byte first, as WAV files require, whatever the byte order of the host: 44100 is
// 0xAC44 and becomes 44 AC 00 00.
void PutU32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// Copies exactly four characters, so a shorter tag needs padding, as in "fmt " with its trailing
// space.
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(tag[i]));
}

struct WavSpec {
    // 1 is plain PCM; 3, used below, is floating point.
    uint16_t _format = 1;
    uint16_t _channels = 1;
    uint32_t _rate = 44100;
    uint16_t _bits = 16;
    std::vector<uint8_t> _data;
    bool _withFormat = true;
    bool _withData = true;
    bool _extraChunk = false;     // an odd-sized chunk before the data, as some editors write
    uint32_t _dataSizeExtra = 0;  // claims more data than the file holds
};

std::vector<uint8_t> MakeWav(const WavSpec& s) {
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    // The overall RIFF size stays zero, so the tests that accept these files also show that the
    // reader does not rely on it.
    PutU32(b, 0);
    PutTag(b, "WAVE");
    if (s._extraChunk) {
        PutTag(b, "LIST");
        // Declares three bytes, yet PutTag writes four: the string's terminating zero becomes the
        // pad byte that RIFF puts after an odd-sized chunk. Without it the next chunk would start
        // one byte early.
        PutU32(b, 3);
        PutTag(b, "abc");
    }
    if (s._withFormat) {
        PutTag(b, "fmt ");
        PutU32(b, 16);
        PutU16(b, s._format);
        PutU16(b, s._channels);
        PutU32(b, s._rate);
        // Bytes per second, then bytes per frame. For 8-bit stereo at 22050 these are 44100 and 2.
        PutU32(b, s._rate * s._channels * s._bits / 8);
        PutU16(b, uint16_t(s._channels * s._bits / 8));
        PutU16(b, s._bits);
    }
    if (s._withData) {
        PutTag(b, "data");
        // With three 16-bit samples and an extra 1000, this claims 1006 bytes where only 6 follow.
        PutU32(b, uint32_t(s._data.size()) + s._dataSizeExtra);
        for (uint8_t v : s._data)
            b.push_back(v);
    }
    return b;
}

// The cast keeps the two's complement bits: -1000 becomes 0xFC18, stored as 18 FC.
std::vector<uint8_t> Pcm16(std::initializer_list<int16_t> values) {
    std::vector<uint8_t> b;
    for (int16_t v : values)
        PutU16(b, uint16_t(v));
    return b;
}

}  // namespace

TEST(AudioClipTest, ReadsPcmWavAsMonoSamples) {
    WavSpec mono;
    mono._data = Pcm16({0, 1000, -1000, 32767});
    const auto monoBytes = MakeWav(mono);
    auto clip = AudioClip::FromWav("mono", monoBytes.data(), monoBytes.size());
    EXPECT_EQ(clip->Samples(), (std::vector<int16_t>{0, 1000, -1000, 32767}));

    // Stereo is mixed down, 8-bit widened, and an odd-sized chunk before the data skipped.
    WavSpec stereo8;
    stereo8._channels = 2;
    stereo8._bits = 8;
    stereo8._rate = 22050;
    stereo8._extraChunk = true;
    // Three left and right pairs of unsigned bytes, with silence at 128. The pair 255, 129 is 127
    // and 1 from the centre, or 32512 and 256 once widened, which average to 16384. Their sum,
    // 32768, is too big for int16_t, so the mix needs a wider type. The pair 0, 128 gives -32768
    // and 0, hence -16384.
    stereo8._data = {128, 128, 255, 129, 0, 128};
    const auto bytes = MakeWav(stereo8);
    clip = AudioClip::FromWav("stereo8", bytes.data(), bytes.size());
    EXPECT_EQ(clip->Samples(), (std::vector<int16_t>{0, 16384, -16384}));
    // Length counts frames, not single values: the six bytes make three frames.
    EXPECT_NEAR(clip->Duration(), 3.0 / 22050, 1e-9);
}

TEST(AudioClipTest, ABrokenWavIsAContentErrorThatSaysWhy) {
    struct Case {
        const char* _what;
        WavSpec _spec;
        const char* _message;
    };
    // A valid file, so each case fails only for the one property it changes.
    WavSpec base;
    base._data = Pcm16({1, 2, 3});
    std::vector<Case> cases;
    // Works on a copy of the base, so changes do not build up from case to case.
    auto add = [&](const char* what, auto change, const char* message) {
        WavSpec s = base;
        change(s);
        cases.push_back({what, s, message});
    };
    add(
        "float samples", [](WavSpec& s) { s._format = 3; }, "only PCM");
    add(
        "24-bit", [](WavSpec& s) { s._bits = 24; }, "8 or 16 bits");
    add(
        "six channels", [](WavSpec& s) { s._channels = 6; }, "mono or stereo");
    add(
        "no format", [](WavSpec& s) { s._withFormat = false; }, "before its fmt");
    add(
        "no data", [](WavSpec& s) { s._withData = false; }, "no data chunk");
    add(
        "truncated", [](WavSpec& s) { s._dataSizeExtra = 1000; }, "truncated");
    add(
        "absurd rate", [](WavSpec& s) { s._rate = 1; }, "sample rate");
    for (const Case& c : cases) {
        SCOPED_TRACE(c._what);
        const auto bytes = MakeWav(c._spec);
        // Caught by hand rather than with EXPECT_THROW because the message is checked too. An
        // exception of another type escapes the catch and fails the test.
        try {
            AudioClip::FromWav("bad", bytes.data(), bytes.size());
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c._message), std::string::npos) << e.what();
        }
    }
    const char text[] = "this is not a sound";
    EXPECT_THROW(AudioClip::FromWav("text", reinterpret_cast<const uint8_t*>(text), sizeof text),
                 ContentError);
    EXPECT_THROW(AudioClip::FromWav("empty", nullptr, 0), ContentError);
}

// Clips are looked up by name among the generated sounds of the build.
struct ClipLookupTest : ::testing::Test {
    Engine _engine;
    void SetUp() override {
        RegisterAudioComponents();
        // The assets folder is the parent of the sounds folder.
        Paths::SetAssetsDir(std::string(HH_SOUNDS_DIR) + "/..");
        SceneLoader::Install(_engine);
        Log::ClearErrors();
    }
};

TEST_F(ClipLookupTest, AClipIsLoadedOnceByName) {
    const AudioClip* click = AudioClip::Load("ui_click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->Name(), "ui_click");
    EXPECT_EQ(AudioClip::Load("ui_click"), click);
}

TEST_F(ClipLookupTest, AnUnknownOrUnsafeClipNameIsAClearError) {
    struct Case {
        const char* _name;
        const char* _message;
    };
    // The climbing name ends in a clip that exists, so its refusal must come from checking the
    // name and not from a missing file; the two errors are worded differently.
    for (const Case& c : {Case{"no_such_clip", "sound clip 'no_such_clip' not found"},
                          Case{"../sounds/ui_click", "bad sound clip name"},
                          Case{"/etc/passwd", "bad sound clip name"}, Case{"", "bad sound"}}) {
        SCOPED_TRACE(c._name);
        try {
            AudioClip::Load(c._name);
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c._message), std::string::npos) << e.what();
        }
    }
}

TEST_F(ClipLookupTest, ASceneNamingAnUnknownClipIsNotLoadedAndSaysWhere) {
    const char* good = R"({"objects": [{"name": "Menu", "children": [{"name": "BG Music",
        "components": [{"type": "SoundSource", "_clip": "music_1", "_loop": true},
                       {"type": "BackgroundMusic", "_tracks": ["music_1", "music_2", null]}]}]}]})";
    // Loading a correct scene first shows that the component and field names are right, which
    // leaves the clip name as the reason the next scene is refused.
    ASSERT_TRUE(SceneLoader::LoadSceneText(_engine, good, "Good.json"));
    auto* source = _engine.GetWorld().Find("Menu/BG Music")->GetComponent<SoundSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->_clip, AudioClip::Load("music_1"));
    EXPECT_TRUE(source->_loop);
    // The null track keeps its place in the list, so the count is 3 and not 2.
    EXPECT_EQ(
        _engine.GetWorld().Find("Menu/BG Music")->GetComponent<BackgroundMusic>()->_tracks.size(),
        3u);

    const char* bad = R"({"objects": [{"name": "Menu", "children": [{"name": "Speaker",
        "components": [{"type": "SoundSource", "_clip": "no_such_clip"}]}]}]})";
    EXPECT_FALSE(SceneLoader::LoadSceneText(_engine, bad, "Bad.json"));
    ASSERT_FALSE(Log::Errors().empty());
    // One entry has to carry the file, the object's path, the field and the clip name together.
    const std::string& error = Log::Errors().back();
    for (const char* part : {"Bad.json", "Menu/Speaker", "_clip", "no_such_clip"})
        EXPECT_NE(error.find(part), std::string::npos) << error;

    const char* wrongType = R"({"objects": [{"name": "Speaker",
        "components": [{"type": "SoundSource", "_clip": 7}]}]})";
    EXPECT_FALSE(SceneLoader::LoadSceneText(_engine, wrongType, "Wrong.json"));
    // The log still holds the previous scene's error, so only the last entry is looked at.
    EXPECT_NE(Log::Errors().back().find("a sound clip name"), std::string::npos);
}
