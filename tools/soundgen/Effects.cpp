// Weapons, vehicle and impacts.
#include <cmath>

#include "Parts.h"
#include "Recipes.h"

namespace soundgen {

namespace {

// The braces fill Gunshot's parameters by position, so the order of the numbers matters as much as
// their values.
Samples Pistol() {
    Samples s = Gunshot({101, 0.45, 7000, 700, 0.035, 180, 60, 0.05, 0.8, 0.16, 0.25, 2.0f});
    FinishOneShot(s, 0.9f);
    return s;
}

Samples Rifle() {
    Samples s = Gunshot({202, 0.7, 9000, 500, 0.05, 140, 50, 0.07, 1.0, 0.26, 0.35, 2.6f});
    // The reverb comes before FinishOneShot so that the finishing step works on the shot together
    // with its tail.
    Reverb(s, 0.25f, 0.5f, 0.4f);
    FinishOneShot(s, 0.92f);
    return s;
}

Samples Smg() {
    Samples s = Gunshot({303, 0.3, 8000, 1200, 0.025, 220, 90, 0.035, 0.6, 0.1, 0.2, 1.8f});
    FinishOneShot(s, 0.85f);
    return s;
}

Samples Shotgun() {
    Samples s = Gunshot({404, 1.0, 6000, 300, 0.09, 110, 38, 0.12, 1.3, 0.35, 0.45, 3.0f});
    Reverb(s, 0.3f, 0.6f, 0.5f);
    // The pump racks the next shell in: back and forward.
    Mix(s, Click(405, 0.05, 2200), Frames(0.55), 0.35f);
    // Each stroke of the pump is a click and a thump at the same offset, 0.55 s and then 0.68 s.
    // Move both parts of a pair together or the stroke splits in two.
    Mix(s, Thump(0.06, 500, 250, 0.015), Frames(0.55), 0.2f);
    Mix(s, Click(406, 0.05, 2800), Frames(0.68), 0.4f);
    Mix(s, Thump(0.06, 600, 300, 0.015), Frames(0.68), 0.2f);
    FinishOneShot(s, 0.95f);
    return s;
}

Samples RocketLaunch() {
    Samples s = Thump(1.2, 200, 45, 0.12);
    // The thump is scaled before the hiss is mixed in, so only the thump is lowered.
    for (float& v : s)
        v *= 0.8f;
    Noise noise(501);
    Svf band, low;
    Samples hiss = Render(1.2, [&](double t) {
        // The motor: hiss that rises in pitch as the rocket leaves, with crackle.
        const double centre = Sweep(t, 1.0, 350, 2600);
        // About one sample in 400 starts a crackle, and only then is the extra Next() drawn. Hiss
        // and crackle share one generator, so changing the 400 also changes the hiss that follows.
        const float crackle = (noise.NextInt() % 400 == 0) ? noise.Next() * 6 : 0.0f;
        const float n = band.Band(noise.Next(), centre, 1.2) * 2.2f + low.Low(crackle, 3000);
        return n * AttackDecay(t, 0.04, 0.45);
    });
    Mix(s, hiss, 0, 1.0f);
    Saturate(s, 1.8f);
    Reverb(s, 0.2f, 0.5f, 0.4f);
    FinishOneShot(s, 0.9f);
    return s;
}

Samples Explosion() {
    const double seconds = 2.4;
    Samples s = Thump(seconds, 95, 28, 0.45);
    Noise noise(601);
    Svf roar;
    Samples body = Render(seconds, [&](double t) {
        // The falling cutoff takes the brightness out of the roar while AttackDecay separately
        // takes down its level.
        const double cut = Sweep(t, 1.6, 4500, 160);
        return roar.Low(noise.Next(), cut, 0.9) * AttackDecay(t, 0.004, 0.5) * 1.6f;
    });
    Mix(s, body, 0, 1.0f);
    // Debris: sparse crackles that thin out as the blast dies.
    Svf debrisFilter;
    // This draws from the same generator as the roar, which has already been rendered. Swapping
    // the two Render calls would change both layers.
    Samples debris = Render(seconds, [&](double t) {
        // The odds fall from one in 60 at the start to one in 960 after a second. The constant 60
        // also keeps the divisor of the % below from being zero at t = 0.
        const uint32_t every = 60 + uint32_t(t * 900);
        const float hit = (noise.NextInt() % every == 0) ? noise.Next() * 4 : 0.0f;
        return debrisFilter.Band(hit, 1800, 1.0) * float(std::exp(-t / 0.6));
    });
    Mix(s, debris, 0, 1.0f);
    Saturate(s, 2.5f);
    Reverb(s, 0.35f, 0.7f, 0.5f);
    FinishOneShot(s, 0.97f);
    return s;
}

// A quieter second whoosh runs 2.1 times higher: for Swing1 the main sweep is 500 to 2400 and this
// one 1050 to 5040. The seed offset of 7 gives it noise of its own, and the two swings' seeds do
// not collide.
Samples Swing(uint32_t seed, double seconds, double from, double to) {
    Samples s = Whoosh(seed, seconds, from, to, 1.8);
    Mix(s, Whoosh(seed + 7, seconds, from * 2.1, to * 2.1, 3.0), 0, 0.4f);
    FinishOneShot(s, 0.7f);
    return s;
}
Samples Swing1() {
    return Swing(701, 0.32, 500, 2400);
}
Samples Swing2() {
    return Swing(702, 0.26, 800, 1700);
}

Samples MeleeHit() {
    // Flesh: a dull thud with a wet, squelching mid band.
    Samples s = Thump(0.45, 160, 55, 0.07);
    Mix(s, NoiseBurst(801, 0.45, 1800, 300, 0.002, 0.06, 1.2), 0, 0.9f);
    Noise noise(802);
    Svf wet;
    Osc wobble;
    Mix(s,
        Render(0.45,
               [&](double t) {
                   // The oscillator keeps its own phase, so it must be called exactly once per
                   // sample. It swings the band's centre by 250 either side of 650, which makes
                   // the squelch.
                   const double centre = 650 + 250 * wobble.Sine(23);
                   return wet.Band(noise.Next(), centre, 4) * AttackDecay(t, 0.005, 0.08) * 2.5f;
               }),
        0, 0.6f);
    Saturate(s, 1.8f);
    FinishOneShot(s, 0.85f);
    return s;
}

Samples BatHit() {
    // Wood on flesh: a hollow knock with a short woody ring over the thud.
    Samples s = Thump(0.4, 220, 80, 0.06);
    // The ring and the burst both start with the thud at offset 0, so the three are heard as one
    // blow.
    Mix(s, Ring(0.25, {410, 980, 1720}, 0.05, 0.03), 0, 0.55f);
    Mix(s, NoiseBurst(821, 0.3, 2600, 500, 0.001, 0.04, 1.0), 0, 0.7f);
    Saturate(s, 1.6f);
    FinishOneShot(s, 0.85f);
    return s;
}

Samples BladeHit() {
    // A machete: the hiss of the edge, then a quick wet cut with little weight.
    Samples s = Whoosh(831, 0.18, 3500, 1200, 2.5);
    // The cut and its thump both start 40 ms in, leaving the whoosh alone for a moment first.
    Mix(s, NoiseBurst(832, 0.3, 6000, 900, 0.001, 0.05, 2.0), Frames(0.04), 0.9f);
    Mix(s, Thump(0.25, 180, 90, 0.04), Frames(0.04), 0.45f);
    Saturate(s, 1.4f);
    FinishOneShot(s, 0.8f);
    return s;
}

Samples AxeHit() {
    // An axe: a heavy low chop that bites in, with a crunch under it.
    Samples s = Thump(0.6, 120, 38, 0.12);
    Mix(s, NoiseBurst(841, 0.5, 1500, 200, 0.002, 0.09, 1.4), 0, 1.0f);
    Mix(s, Click(842, 0.03, 1800), 0, 0.6f);
    // The crunch starts 50 ms after the chop, so it follows the first impact instead of blurring
    // it.
    Mix(s, NoiseBurst(843, 0.2, 900, 300, 0.01, 0.05, 3.0), Frames(0.05), 0.5f);
    Saturate(s, 2.0f);
    FinishOneShot(s, 0.9f);
    return s;
}

Samples MeleeHitObject() {
    // The second partial is about 2.5 times the first, so the set is not a harmonic series and
    // rings like struck metal rather than a musical note.
    Samples s = Ring(0.7, {523, 1311, 2093, 3170, 4410}, 0.22, 0.16);
    Mix(s, Click(811, 0.02, 4000), 0, 0.8f);
    Mix(s, Thump(0.2, 300, 140, 0.03), 0, 0.5f);
    FinishOneShot(s, 0.75f);
    return s;
}

Samples Footstep(uint32_t seed, double heelHz) {
    // The thump drops to the heel's pitch from 1.6 times above it: 144 to 90 for Footstep1, 120 to
    // 75 for Footstep2.
    Samples s = Thump(0.22, heelHz * 1.6, heelHz, 0.025);
    Mix(s, NoiseBurst(seed, 0.22, 2500, 600, 0.002, 0.025, 0.9), 0, 0.7f);
    // The sole scuffing gravel a moment after the heel lands.
    Noise noise(seed + 1);
    Svf grit;
    // The scuff runs from 0.035 s to 0.195 s, inside the 0.22 s of the step itself.
    Mix(s,
        Render(0.16,
               [&](double t) {
                   return grit.Band(noise.Next(), 3200, 1.2) * AttackDecay(t, 0.01, 0.03) * 1.5f;
               }),
        Frames(0.035), 0.35f);
    FinishOneShot(s, 0.55f);
    return s;
}
Samples Footstep1() {
    return Footstep(901, 90);
}
Samples Footstep2() {
    return Footstep(902, 75);
}

Samples EngineLoop() {
    // A four-stroke idle: 2 s holding a whole number of firing cycles, each firing a short
    // resonant exhaust pulse; the source's pitch raises it with the vehicle's speed.
    const double seconds = 2.0;
    // This must stay a whole number, or the gap across the loop's seam would differ from the
    // others. 56 firings in 2 s fall about 36 ms apart.
    const int firings = 56;  // 28 Hz
    const size_t loop = Frames(seconds);
    Samples s(loop, 0.0f);
    Noise noise(1001);
    for (int k = 0; k < firings; ++k) {
        const double gain = 0.75 + 0.25 * noise.Next();
        // A new filter for each pulse starts from rest, so no ringing carries over from the pulse
        // before. The seed below depends on k, so pulses differ but come out the same on each run.
        Svf resonance;
        Noise pulseNoise(1100 + uint32_t(k));
        Samples pulse = Render(0.09, [&](double t) {
            const float kick = t < 0.0015 ? 1.0f : 0.0f;
            const float n = kick + pulseNoise.Next() * 0.25f;
            return resonance.Low(n, 180, 3.0) * AttackDecay(t, 0.001, 0.02) * float(gain) * 6;
        });
        // A pulse lasts 90 ms, longer than the gap, so neighbours overlap. The last starts near
        // 1.964 s and runs some 54 ms past the end; wrapping puts that tail at the start, where
        // the loop continues.
        MixWrapped(s, pulse, Frames(seconds * k / firings), 1.0f);
    }
    // Mechanical whine and valve chatter, periodic in the loop.
    Osc whine, chatter;
    // Both pitches complete whole cycles in 2 s, 168 for the whine and 672 for the chatter, so
    // they meet themselves at the seam. A pitch such as 84.3 would stop mid-cycle and click.
    for (size_t i = 0; i < loop; ++i)
        s[i] += whine.Saw(84.0) * 0.08f + chatter.Square(336.0, 0.2) * 0.015f;
    const float body[] = {0};
    ProcessLooped(
        s,
        [](Samples& run, const float*) {
            // The filter is created inside the callback, so its state starts clear on each call.
            // The callback ignores its second argument.
            Svf tone;
            for (float& v : run)
                v = tone.Low(v, 900, 0.9);
        },
        body);
    Saturate(s, 1.5f);
    FinishLoop(s, loop, 0.8f);
    return s;
}

Samples CarHit() {
    Samples s = Thump(0.8, 120, 40, 0.12);
    Mix(s, NoiseBurst(1201, 0.8, 5000, 400, 0.001, 0.09, 1.0), 0, 1.0f);
    // The ring enters 5 ms late, letting the thump and the burst strike first.
    Mix(s, Ring(0.8, {317, 811, 1433, 2290}, 0.18, 0.12), Frames(0.005), 0.35f);
    Saturate(s, 2.2f);
    Reverb(s, 0.15f, 0.4f, 0.5f);
    FinishOneShot(s, 0.9f);
    return s;
}

Samples BloodBurst() {
    Samples s = Thump(0.8, 140, 50, 0.08);
    for (float& v : s)
        v *= 0.6f;
    Noise noise(1301);
    for (int k = 0; k < 9; ++k) {
        // The nine drops start about 45 ms apart, each shifted a little by noise. The start is
        // drawn before the pitch from one generator, so swapping these two lines changes the
        // sound.
        const double at = 0.02 + 0.045 * k + 0.02 * noise.Next();
        const double centre = 350 + 700 * (0.5 + 0.5 * noise.Next());
        Svf splat;
        Noise grain(1310 + uint32_t(k));
        Samples drop = Render(0.12, [&](double t) {
            // The pitch sags as the drop sounds: by the end of its 0.12 s the centre is at 82% of
            // where it began.
            return splat.Band(grain.Next(), centre * (1 - 1.5 * t), 3) *
                   AttackDecay(t, 0.002, 0.03) * 2.5f;
        });
        // The clamp keeps a negative start from reaching Frames. Later drops are quieter, from 1.0
        // for the first down to 0.44 for the ninth.
        Mix(s, drop, Frames(std::max(0.0, at)), float(1.0 - 0.07 * k));
    }
    Saturate(s, 1.6f);
    FinishOneShot(s, 0.85f);
    return s;
}

// This returns the sound without FinishOneShot, because both callers mix more into it and finish
// the whole once.
Samples Door(uint32_t seed) {
    Samples s = Thump(0.4, 220, 70, 0.05);
    Mix(s, NoiseBurst(seed, 0.4, 3000, 500, 0.001, 0.03, 1.0), 0, 0.8f);
    Mix(s, Click(seed + 1, 0.03, 3500), Frames(0.01), 0.5f);
    Mix(s, Ring(0.3, {740, 1630}, 0.08, 0.05), 0, 0.2f);
    return s;
}

Samples VehicleEnter() {
    Samples s = Door(1401);
    // The engine catches: a short rising rumble after the door shuts.
    Osc rumble;
    Svf tone;
    Noise noise(1402);
    Samples start = Render(0.8, [&](double t) {
        const double hz = Sweep(t, 0.5, 30, 55);
        // The square wave gives the beat of the engine and the noise its roughness. They are
        // summed before the filter so that both are dulled alike.
        const float v = rumble.Square(hz, 0.3) + noise.Next() * 0.3f;
        return tone.Low(v, 400, 1.2) * AttackDecay(t, 0.15, 0.35);
    });
    Mix(s, start, Frames(0.3), 0.8f);
    Saturate(s, 1.5f);
    FinishOneShot(s, 0.8f);
    return s;
}

Samples VehicleExit() {
    Samples s = Door(1501);
    // The second, quieter door sound starts at 0.25 s, before the first has run its 0.4 s, so the
    // two overlap.
    Mix(s, Door(1502), Frames(0.25), 0.6f);
    FinishOneShot(s, 0.75f);
    return s;
}

}  // namespace

// The entries are appended, so recipes already in the list stay. Each names a function without
// parameters, which is why Swing and Footstep are listed through small wrappers that fix their
// arguments.
void AddCombatSounds(std::vector<Recipe>& out) {
    out.insert(out.end(), {
                              {"shot_pistol", Pistol},
                              {"shot_rifle", Rifle},
                              {"shot_smg", Smg},
                              {"shot_shotgun", Shotgun},
                              {"rocket_launch", RocketLaunch},
                              {"rocket_explosion", Explosion},
                              {"melee_swing_1", Swing1},
                              {"melee_swing_2", Swing2},
                              {"melee_hit", MeleeHit},
                              {"melee_hit_object", MeleeHitObject},
                              {"melee_hit_bat", BatHit},
                              {"melee_hit_machete", BladeHit},
                              {"melee_hit_axe", AxeHit},
                              {"footstep_1", Footstep1},
                              {"footstep_2", Footstep2},
                              {"engine_loop", EngineLoop},
                              {"car_hit", CarHit},
                              {"blood_burst", BloodBurst},
                              {"vehicle_enter", VehicleEnter},
                              {"vehicle_exit", VehicleExit},
                          });
}

}  // namespace soundgen
