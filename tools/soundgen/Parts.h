#pragma once

#include <initializer_list>

#include "Synth.h"

// Building blocks shared by the sound recipes: each returns a raw (unfinished) sound.
namespace soundgen {

// A sound of `seconds` whose every sample is f(t).
template <class F>
Samples Render(double seconds, F&& f) {
    Samples s(Frames(seconds));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = f(TimeOf(i));
    return s;
}

// A kick-like body: a sine whose pitch falls from `fromHz` to `toHz`, decaying.
Samples Thump(double seconds, double fromHz, double toHz, double decay);
// Noise through a low-pass whose cutoff sweeps down from `cutFrom` to `cutTo`.
Samples NoiseBurst(uint32_t seed, double seconds, double cutFrom, double cutTo, double attack,
                   double decay, double q = 0.707);
// Noise through a band-pass whose centre sweeps, shaped by a smooth bump over its length.
Samples Whoosh(uint32_t seed, double seconds, double centreFrom, double centreTo, double q);
// A struck object: inharmonic partials, each decaying at its own rate.
Samples Ring(double seconds, std::initializer_list<double> hz, double decay, double brightDecay);
// A short high click (a switch, a latch, the edge of a transient).
Samples Click(uint32_t seed, double seconds, double centreHz);
// A blip of a game tone: a pulse wave note with a fast decay.
Samples Blip(double hz, double seconds, double width = 0.5);

// A gunshot: the crack, the burnt-powder body, the low thump and the room tail.
struct ShotParams {
    uint32_t _seed;
    double _seconds;
    double _bodyCutFrom, _bodyCutTo, _bodyDecay;
    double _thumpFrom, _thumpTo, _thumpDecay, _thumpLevel;
    double _tailDecay, _tailLevel;
    float _drive;
};
Samples Gunshot(const ShotParams& p);

// A throat sound: a buzzing glottal source through moving formants, with breath and growl.
struct VoiceParams {
    uint32_t _seed;
    double _seconds;
    double _pitchFrom, _pitchTo;
    double _f1From, _f1To, _f2From, _f2To;
    double _growlHz, _growlDepth;
    double _breath;
    double _attack, _release;
};
Samples Voice(const VoiceParams& p);

}  // namespace soundgen
