#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The generator's small synthesis kit: deterministic noise, band-limited oscillators,
// envelopes, a state-variable filter, a room reverb and the finishing steps every clip takes.
namespace soundgen {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;
using std::size_t;

inline size_t Frames(double seconds) {
    return size_t(seconds * kRate + 0.5);
}
inline double TimeOf(size_t frame) {
    return double(frame) / kRate;
}

// xorshift noise with its own seed, so each sound is the same on every build.
class Noise {
public:
    explicit Noise(uint32_t seed) : _state(seed ? seed : 0x9e3779b9u) {}
    float Next();                     // uniform in [-1, 1]
    float Range(float lo, float hi);  // uniform in [lo, hi]
    uint32_t NextInt();

private:
    uint32_t _state;
};

// Oscillator with a phase accumulator; saw and square are band-limited (polyBLEP).
class Osc {
public:
    explicit Osc(double phase = 0) : _phase(phase) {}
    float Sine(double hz);
    float Saw(double hz);
    float Square(double hz, double width = 0.5);
    float Triangle(double hz);

private:
    double Advance(double hz);
    double _phase;
};

// Zero-delay-feedback state-variable filter: stays stable while its cutoff sweeps.
class Svf {
public:
    float Low(float x, double cutoff, double q = 0.707);
    float Band(float x, double cutoff, double q = 0.707);
    float High(float x, double cutoff, double q = 0.707);

private:
    void Process(float x, double cutoff, double q);
    float _low = 0, _band = 0, _high = 0;
    double _ic1 = 0, _ic2 = 0;
};

// Rises linearly over `attack`, then falls exponentially with time constant `decay`.
float AttackDecay(double t, double attack, double decay);
// A smooth bump that is 0 at both ends of [0, length] and 1 in the middle.
float Bump(double t, double length);
// Linear interpolation of a frequency over time on a log scale (sweeps sound even).
double Sweep(double t, double length, double from, double to);
// Piano-key frequency: note 69 is A4 (440 Hz).
double NoteHz(double midiNote);

// Adds `src` into `dst` from `offset` frames on, growing `dst` when needed.
void Mix(Samples& dst, const Samples& src, size_t offset, float gain = 1);
// Freeverb-style room: parallel combs into series all-passes, mixed with the dry sound.
void Reverb(Samples& s, float wet, float roomSize, float damping);
// Soft saturation: loud parts round off instead of clipping.
void Saturate(Samples& s, float drive);

// Runs a filter or a reverb over a loop as if it had always been looping: the loop is played
// through it `passes` times and the last pass kept, so its end runs on into its start.
void ProcessLooped(Samples& loop, void (*process)(Samples&, const float*), const float* args,
                   int passes = 2);
// Adds `src` into a loop of `dst.size()` frames from `offset` on, wrapping past the end.
void MixWrapped(Samples& dst, const Samples& src, size_t offset, float gain = 1);

// Finishing a one-shot: DC removed, short fades at both ends against clicks, peak set.
void FinishOneShot(Samples& s, float peak);
// Finishing a loop: everything past `loopFrames` is folded back onto the start, as the next
// pass would hear it, the DC is removed in steady state and the peak is set.
void FinishLoop(Samples& s, size_t loopFrames, float peak);

}  // namespace soundgen
