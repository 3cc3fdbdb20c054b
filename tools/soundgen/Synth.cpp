/*
 * Provides the signal-level tools the recipes rest on: noise, oscillators, a filter, envelopes,
 * mixing, effects and the finishing steps. Noise, Osc and Svf keep state that moves on by one step
 * per call, so a sound must make its calls in sample order with its own objects. The envelopes are
 * pure functions of time. Effects and finishers rewrite a whole buffer in place; a clip ends with
 * FinishOneShot if it plays once or FinishLoop if it repeats, and both set the peak last.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

// Dividing by half the largest 32-bit value and subtracting 1 maps the integer onto -1..1.
float Noise::Next() {
    return float(double(NextInt()) / 2147483647.5 - 1.0);
}

float Noise::Range(float lo, float hi) {
    return lo + (hi - lo) * (Next() * 0.5f + 0.5f);
}

// A xorshift step. A state of zero would stay zero for good and turn the noise into a constant -1,
// so the seed must not be zero.
uint32_t Noise::NextInt() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return _state;
}

namespace {
// Rounds off a waveform's jump within one sample step `dt` on either side of the wrap, to cut
// aliasing, and is zero elsewhere. It rises to 1 just before the wrap and restarts from -1 after
// it. Callers cap `dt` at 0.5 so that the two zones cannot overlap.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace

// Returns the phase from before the step, so the first sample uses the starting phase. Taking off
// the floor keeps it in 0..1 even when a step exceeds one cycle.
double Osc::Advance(double hz) {
    const double phase = _phase;
    _phase += hz / kRate;
    _phase -= std::floor(_phase);
    return phase;
}

float Osc::Sine(double hz) {
    return float(std::sin(2.0 * kPi * Advance(hz)));
}

float Osc::Saw(double hz) {
    const double dt = std::min(hz / kRate, 0.5);
    const double p = Advance(hz);
    return float(2.0 * p - 1.0 - PolyBlep(p, dt));
}

float Osc::Square(double hz, double width) {
    const double dt = std::min(hz / kRate, 0.5);
    const double p = Advance(hz);
    double v = p < width ? 1.0 : -1.0;
    v += PolyBlep(p, dt);
    // Shifts the phase so that the falling edge at `width` becomes a wrap too: with a width of
    // 0.25, p = 0.25 gives q = 0. That edge is a downward jump, hence the subtraction.
    double q = p + 1.0 - width;
    q -= std::floor(q);
    v -= PolyBlep(q, dt);
    return float(v);
}

// Needs no PolyBlep because a triangle has corners but no jumps.
float Osc::Triangle(double hz) {
    const double p = Advance(hz);
    return float(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
}

void Svf::Process(float x, double cutoff, double q) {
    // Keeps the cutoff below half the sample rate, where the tangent would blow up; the floor on
    // `q` below likewise avoids a division by zero.
    cutoff = std::clamp(cutoff, 10.0, kRate * 0.45);
    const double g = std::tan(kPi * cutoff / kRate);
    const double k = 1.0 / std::max(q, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - _ic2;
    const double v1 = a1 * _ic1 + a2 * v3;
    const double v2 = _ic2 + a2 * _ic1 + a3 * v3;
    // These two values are the filter's memory. The coefficients are worked out afresh on every
    // call, which is what lets a cutoff sweep from sample to sample.
    _ic1 = 2.0 * v1 - _ic1;
    _ic2 = 2.0 * v2 - _ic2;
    _low = float(v2);
    _band = float(v1);
    _high = float(x - k * v1 - v2);
}

// Low, Band and High each push a sample through the filter, so call just one of them per input
// sample; a second call would advance the state twice.
float Svf::Low(float x, double cutoff, double q) {
    Process(x, cutoff, q);
    return _low;
}
float Svf::Band(float x, double cutoff, double q) {
    Process(x, cutoff, q);
    return _band;
}
float Svf::High(float x, double cutoff, double q) {
    Process(x, cutoff, q);
    return _high;
}

// Rises linearly to 1 at `attack`, then falls to about 37% for each further `decay` seconds. An
// attack of zero starts at 1 without dividing.
float AttackDecay(double t, double attack, double decay) {
    if (t < 0)
        return 0;
    if (t < attack)
        return float(t / attack);
    return float(std::exp(-(t - attack) / decay));
}

float Bump(double t, double length) {
    if (t <= 0 || t >= length)
        return 0;
    const double s = std::sin(kPi * t / length);
    return float(s * s);
}

// Moves by equal ratios, as the ear hears pitch: halfway from 200 to 800 is 400, not 500. Both
// ends must be nonzero and of the same sign.
double Sweep(double t, double length, double from, double to) {
    const double f = std::clamp(t / length, 0.0, 1.0);
    return from * std::pow(to / from, f);
}

double NoteHz(double midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

// Grows the target with silence when the source runs past its end and never shortens it, so layers
// can be added in any order.
void Mix(Samples& dst, const Samples& src, size_t offset, float gain) {
    if (dst.size() < offset + src.size())
        dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i)
        dst[offset + i] += src[i] * gain;
}

void Reverb(Samples& s, float wet, float roomSize, float damping) {
    static constexpr int kCombs[] = {1557, 1617, 1491, 1422, 1277, 1356};
    static constexpr int kAllPasses[] = {556, 441, 341};
    struct Comb {
        std::vector<float> _buffer;
        size_t _at = 0;
        float _store = 0;
    };
    std::vector<Comb> combs;
    for (int length : kCombs)
        combs.push_back({std::vector<float>(size_t(length), 0.0f)});
    std::vector<std::vector<float>> passes;
    std::vector<size_t> passAt(std::size(kAllPasses), 0);
    for (int length : kAllPasses)
        passes.emplace_back(size_t(length), 0.0f);

    // For a room size in 0..1 the feedback lies between 0.7 and 0.98; it must stay below 1 or the
    // echoes would build up instead of dying.
    const float feedback = 0.7f + 0.28f * roomSize;
    for (float& sample : s) {
        const float in = sample * 0.015f;
        float out = 0;
        // The six combs run side by side on the same input and their echoes are summed; the
        // all-passes below then run one after another to blur them. Each delay is read before it
        // is overwritten.
        for (Comb& c : combs) {
            const float y = c._buffer[c._at];
            c._store = y * (1 - damping) + c._store * damping;
            c._buffer[c._at] = in + c._store * feedback;
            c._at = (c._at + 1) % c._buffer.size();
            out += y;
        }
        for (size_t p = 0; p < passes.size(); ++p) {
            std::vector<float>& b = passes[p];
            const float y = b[passAt[p]];
            b[passAt[p]] = out + y * 0.5f;
            out = y - out;
            passAt[p] = (passAt[p] + 1) % b.size();
        }
        sample = sample * (1 - wet * 0.5f) + out * wet;
    }
}

void Saturate(Samples& s, float drive) {
    // Scales the curve so that an input of 1 still gives 1. A drive of zero would divide by zero.
    const float norm = 1.0f / std::tanh(drive);
    for (float& v : s)
        v = std::tanh(v * drive) * norm;
}

namespace {
void RemoveDc(Samples& s) {
    // One-pole high-pass near 20 Hz.
    const float r = 0.9972f;
    float x1 = 0, y1 = 0;
    for (float& v : s) {
        const float y = v - x1 + r * y1;
        x1 = v;
        y1 = y;
        v = y;
    }
}

void SetPeak(Samples& s, float peak) {
    float max = 0;
    for (float v : s)
        max = std::max(max, std::abs(v));
    // Silence has no peak to scale to, and dividing by it would fill the buffer with invalid
    // values.
    if (max <= 0)
        return;
    const float gain = peak / max;
    for (float& v : s)
        v *= gain;
}
}  // namespace

void FinishOneShot(Samples& s, float peak) {
    RemoveDc(s);
    // Each fade takes at most a quarter of the clip, so the two never overlap. In a clip of under
    // four samples both are zero and the loops do not run.
    const size_t in = std::min(s.size() / 4, Frames(0.001));
    const size_t out = std::min(s.size() / 4, Frames(0.01));
    for (size_t i = 0; i < in; ++i)
        s[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= float(i) / float(out);
    // Set last, because the offset removal and the fades both change the peak.
    SetPeak(s, peak);
}

// Runs the process over several copies in a row and keeps the last, which already carries the
// tails of the copies before it, so its end flows into its start. `passes` must be at least 1 and
// the process must keep the length.
void ProcessLooped(Samples& loop, void (*process)(Samples&, const float*), const float* args,
                   int passes) {
    Samples run;
    run.reserve(loop.size() * size_t(passes));
    for (int p = 0; p < passes; ++p)
        run.insert(run.end(), loop.begin(), loop.end());
    process(run, args);
    std::copy(run.end() - std::ptrdiff_t(loop.size()), run.end(), loop.begin());
}

void MixWrapped(Samples& dst, const Samples& src, size_t offset, float gain) {
    if (dst.empty())
        return;
    // The modulo wraps as often as needed, so even a source longer than the loop lands whole.
    for (size_t i = 0; i < src.size(); ++i)
        dst[(offset + i) % dst.size()] += src[i] * gain;
}

void FinishLoop(Samples& s, size_t loopFrames, float peak) {
    // Adds everything past the loop point back onto the start: with 100 loop frames, frame 130 is
    // added to frame 30. A shorter buffer is padded with silence by the resize.
    for (size_t i = loopFrames; i < s.size(); ++i)
        s[i % loopFrames] += s[i];
    s.resize(loopFrames);
    // The high-pass has memory too, so it runs looped; started from silence, it would leave a step
    // at the seam.
    ProcessLooped(
        s, [](Samples& run, const float*) { RemoveDc(run); }, nullptr);
    SetPeak(s, peak);
}

}  // namespace soundgen
