#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

using namespace hh;
namespace fs = std::filesystem;
using test::ReadBytes;

namespace {

// Every clip the game's scenes name, with the length it must have to do its job: ticks short
// enough to repeat quickly, stings long enough to be heard, loops long enough not to nag.
struct Expected {
    const char* _name;
    float _minSeconds, _maxSeconds;
    bool _loop;
};
constexpr Expected kClips[] = {
    {"shot_pistol", 0.2f, 1.0f, false},
    {"shot_rifle", 0.2f, 1.0f, false},
    {"shot_smg", 0.15f, 0.6f, false},
    {"shot_shotgun", 0.4f, 1.5f, false},
    {"rocket_launch", 0.5f, 2.0f, false},
    {"rocket_explosion", 1.0f, 3.5f, false},
    {"melee_swing_1", 0.15f, 0.6f, false},
    {"melee_swing_2", 0.15f, 0.6f, false},
    {"melee_hit", 0.1f, 0.8f, false},
    {"melee_hit_object", 0.1f, 1.0f, false},
    {"melee_hit_bat", 0.1f, 0.6f, false},
    {"melee_hit_machete", 0.1f, 0.6f, false},
    {"melee_hit_axe", 0.2f, 0.9f, false},
    {"footstep_1", 0.08f, 0.4f, false},
    {"footstep_2", 0.08f, 0.4f, false},
    {"engine_loop", 0.5f, 4.0f, true},
    {"car_hit", 0.2f, 1.5f, false},
    {"blood_burst", 0.2f, 1.5f, false},
    {"vehicle_enter", 0.3f, 2.0f, false},
    {"vehicle_exit", 0.2f, 1.5f, false},
    {"zombie_groan_1", 0.6f, 2.5f, false},
    {"zombie_groan_2", 0.6f, 2.5f, false},
    {"zombie_groan_3", 0.6f, 2.5f, false},
    {"zombie_hit", 0.1f, 0.8f, false},
    {"zombie_death", 0.6f, 3.0f, false},
    {"player_hurt", 0.1f, 0.8f, false},
    {"pickup_weapon", 0.1f, 0.8f, false},
    {"pickup_item", 0.1f, 0.8f, false},
    {"heal", 0.3f, 2.0f, false},
    {"refuel", 0.3f, 1.5f, false},
    {"revive", 0.5f, 3.0f, false},
    {"round_start", 0.8f, 3.0f, false},
    {"round_end", 0.8f, 3.0f, false},
    {"tally_tick_gun", 0.02f, 0.15f, false},
    {"tally_tick_car", 0.02f, 0.15f, false},
    {"cash_out", 0.4f, 2.0f, false},
    {"ui_click", 0.02f, 0.15f, false},
    {"board_flip", 0.3f, 1.5f, false},
    {"select_vehicle", 0.3f, 1.5f, false},
    {"select_weapon", 0.2f, 1.0f, false},
    {"buy", 0.2f, 1.2f, false},
    {"upgrade", 0.2f, 1.2f, false},
    {"refusal", 0.15f, 1.0f, false},
    {"music_1", 10.0f, 40.0f, true},
    {"music_2", 10.0f, 40.0f, true},
    {"music_3", 10.0f, 40.0f, true},
};

std::string SoundPath(const std::string& dir, const char* name) {
    return dir + "/" + name + ".wav";
}

float Level(const std::vector<int16_t>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i)
        sum += double(s[i]) * s[i];
    return float(std::sqrt(sum / double(count)) / 32768.0);
}

}  // namespace

TEST(GeneratedSoundsTest, EveryClipIsARealSoundOfItsLength) {
    for (const Expected& e : kClips) {
        SCOPED_TRACE(e._name);
        std::unique_ptr<AudioClip> clip;
        ASSERT_NO_THROW(clip = AudioClip::LoadFile(SoundPath(HH_SOUNDS_DIR, e._name)));
        const std::vector<int16_t>& s = clip->Samples();
        EXPECT_GE(clip->Duration(), e._minSeconds);
        EXPECT_LE(clip->Duration(), e._maxSeconds);

        // Audible, not clipped flat, and more than a handful of levels (a tone or a square).
        EXPECT_GT(clip->Rms(), 0.03f);
        EXPECT_LT(clip->Peak(), 0.99f);
        EXPECT_GT(clip->Rms(), clip->Peak() * 0.05f);
        const size_t atTop = size_t(
            std::count_if(s.begin(), s.end(), [](int16_t v) { return std::abs(int(v)) > 31000; }));
        EXPECT_LT(atTop, s.size() / 1000);
        EXPECT_GT(std::set<int16_t>(s.begin(), s.end()).size(), 1000u);

        // The level moves: one-shots die away, loops never drop out.
        const size_t window = std::min<size_t>(s.size() / 4, 2205);
        float loudest = 0, quietest = 1;
        for (size_t at = 0; at + window <= s.size(); at += window) {
            loudest = std::max(loudest, Level(s, at, window));
            quietest = std::min(quietest, Level(s, at, window));
        }
        if (e._loop) {
            // A loop runs on from its last sample into its first without a click: the seam
            // is no bigger a step than the steps around it.
            int nearby = 0;
            for (size_t i = 1; i < 64; ++i) {
                nearby = std::max(nearby, std::abs(s[i] - s[i - 1]));
                nearby = std::max(nearby, std::abs(s[s.size() - i] - s[s.size() - i - 1]));
            }
            EXPECT_LE(std::abs(s.front() - s.back()), nearby * 3 / 2 + 8);
            EXPECT_GT(quietest, 0.02f) << "a loop should not drop out";
        } else {
            // A one-shot starts and ends at rest, so it does not click.
            EXPECT_LT(std::abs(s.front()), 300);
            EXPECT_LT(std::abs(s.back()), 300);
            EXPECT_GT(loudest, Level(s, s.size() - window, window) * 3) << "it should die away";
        }
    }
}

TEST(GeneratedSoundsTest, TheGeneratorWritesExactlyTheseClipsTheSameEveryTime) {
    const test::TempDir tmp("hh-soundgen");
    const fs::path dir = tmp / "sounds";
    const std::string command =
        std::string("'") + HH_SOUNDGEN + "' '" + dir.string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::set<std::string> written, expected;
    for (const auto& entry : fs::directory_iterator(dir))
        written.insert(entry.path().filename());
    for (const Expected& e : kClips)
        expected.insert(std::string(e._name) + ".wav");
    EXPECT_EQ(written, expected);
    for (const Expected& e : kClips) {
        SCOPED_TRACE(e._name);
        EXPECT_EQ(ReadBytes(SoundPath(dir.string(), e._name)),
                  ReadBytes(SoundPath(HH_SOUNDS_DIR, e._name)));
    }
    // Without an output folder it says how to call it.
    EXPECT_NE(std::system((std::string("'") + HH_SOUNDGEN + "' 2>/dev/null").c_str()), 0);
}
