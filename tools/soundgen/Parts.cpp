/*
 * Builds the raw layers that recipes stack into clips. Each function sets up its own oscillators,
 * filters and noise, then hands Render a lambda that is called once per sample in time order, so
 * the state those objects keep runs on smoothly through the sound. Randomness comes only from the
 * seed passed in, so the same arguments give the same samples. Gunshot is itself a stack of the
 * simpler layers. Nothing here sets a final peak, so callers balance the layers with Mix and
 * finish the result.
 */
#include "Parts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace soundgen {

// The pitch falls with a time constant of 0.35 * `decay`, faster than the loudness, so the drop is
// heard as punch. From 150 to 45 Hz with a decay of 0.14, it is near 84 Hz after 49 ms.
Samples Thump(double seconds, double fromHz, double toHz, double decay) {
    Osc osc;
    return Render(seconds, [&](double t) {
        const double hz = toHz + (fromHz - toHz) * std::exp(-t / (decay * 0.35));
        return osc.Sine(hz) * AttackDecay(t, 0.002, decay);
    });
}

Samples NoiseBurst(uint32_t seed, double seconds, double cutFrom, double cutTo, double attack,
                   double decay, double q) {
    Noise noise(seed);
    Svf filter;
    return Render(seconds, [&](double t) {
        // The sweep ends after three decay times, when the burst has nearly died, or at the end of
        // the sound if that comes first.
        const double cut = Sweep(t, std::min(seconds, decay * 3), cutFrom, cutTo);
        return filter.Low(noise.Next(), cut, q) * AttackDecay(t, attack, decay);
    });
}

Samples Whoosh(uint32_t seed, double seconds, double centreFrom, double centreTo, double q) {
    Noise noise(seed);
    Svf filter;
    return Render(seconds, [&](double t) {
        const double centre = Sweep(t, seconds, centreFrom, centreTo);
        return filter.Band(noise.Next(), centre, q) * Bump(t, seconds) * 2.5f;
    });
}

Samples Ring(double seconds, std::initializer_list<double> hz, double decay, double brightDecay) {
    std::vector<Osc> oscs(hz.size());
    std::vector<double> freqs(hz);
    return Render(seconds, [&](double t) {
        float v = 0;
        for (size_t k = 0; k < freqs.size(); ++k) {
            // Higher partials die sooner, as they do on struck metal.
            const double tau = k == 0 ? decay : brightDecay / double(k);
            v += oscs[k].Sine(freqs[k]) * float(std::exp(-t / tau)) / float(k + 1);
        }
        // With a decay of 10 s this serves only as a 1 ms fade-in; the partials do the decaying.
        return v * AttackDecay(t, 0.001, 10.0);
    });
}

Samples Click(uint32_t seed, double seconds, double centreHz) {
    Noise noise(seed);
    Svf filter;
    return Render(seconds, [&](double t) {
        // The decay is a fifth of the length, so a click has all but vanished by its end and needs
        // no fade-out.
        return filter.Band(noise.Next(), centreHz, 1.5) * AttackDecay(t, 0.0005, seconds / 5) * 3;
    });
}

Samples Blip(double hz, double seconds, double width) {
    Osc osc;
    Svf filter;
    return Render(seconds, [&](double t) {
        const float tone = osc.Square(hz, width);
        // A decay of a third of the length still leaves about 5% at the end, so the last 6 ms ramp
        // to zero to avoid a click.
        const float end = float(std::min(1.0, (seconds - t) / 0.006));
        return filter.Low(tone, hz * 6, 0.8) * AttackDecay(t, 0.003, seconds / 3) * end;
    });
}

// Uses the seeds `_seed` to `_seed` + 2, so shots whose seeds are closer than three apart share
// some noise.
Samples Gunshot(const ShotParams& p) {
    Samples s(Frames(p._seconds), 0.0f);
    Mix(s, Click(p._seed, 0.012, 3500), 0, 0.9f);
    Mix(s,
        NoiseBurst(p._seed + 1, p._seconds, p._bodyCutFrom, p._bodyCutTo, 0.0008, p._bodyDecay,
                   1.1),
        0, 1.0f);
    Mix(s, Thump(p._seconds, p._thumpFrom, p._thumpTo, p._thumpDecay), 0, float(p._thumpLevel));
    // The room: a darker, longer noise tail that sets the shot in a space.
    Noise noise(p._seed + 2);
    Svf tail;
    Samples room = Render(p._seconds, [&](double t) {
        return tail.Band(noise.Next(), Sweep(t, p._seconds, 1800, 400), 0.9) *
               AttackDecay(t, 0.01, p._tailDecay);
    });
    Mix(s, room, 0, float(p._tailLevel));
    // Saturation comes after all layers are in, so they are squashed together as one sound.
    Saturate(s, p._drive);
    return s;
}

Samples Voice(const VoiceParams& p) {
    Noise noise(p._seed);
    Svf jitterFilter, f1, f2, f3, body;
    Osc glottal, growl, vibrato;
    return Render(p._seconds, [&](double t) {
        const double u = t / p._seconds;
        // Unsteady pitch: a slow wander and a little vibrato, as a throat never holds a note.
        const double wander = jitterFilter.Low(noise.Next(), 6.0) * 6.0;
        const double pitch = Sweep(t, p._seconds, p._pitchFrom, p._pitchTo) *
                             (1.0 + 0.03 * vibrato.Sine(5.5)) * (1.0 + 0.08 * wander);
        const float source = glottal.Saw(pitch) * 0.8f + noise.Next() * float(p._breath);
        // The growl dips the level between 1 and 1 - `_growlDepth`, `_growlHz` times a second.
        const float rough = float(1.0 - p._growlDepth * (0.5 + 0.5 * growl.Sine(p._growlHz)));
        const double form1 = p._f1From + (p._f1To - p._f1From) * u;
        const double form2 = p._f2From + (p._f2To - p._f2From) * u;
        const float v = f1.Band(source, form1, 6) * 1.0f + f2.Band(source, form2, 8) * 0.6f +
                        f3.Band(source, 2600, 10) * 0.25f + body.Low(source, 300) * 0.4f;
        float env = 1.0f;
        // An attack of zero skips this branch and with it the division.
        if (t < p._attack)
            env = float(t / p._attack);
        const double releaseStart = p._seconds - p._release;
        if (t > releaseStart)
            env *= float(std::max(0.0, 1.0 - (t - releaseStart) / p._release));
        return v * rough * env;
    });
}

}  // namespace soundgen
