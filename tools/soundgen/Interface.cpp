// Pickups, the round's stings and tally, and the menu's buttons.
#include <cmath>

#include "Parts.h"
#include "Recipes.h"

namespace soundgen {

namespace {

// Notes struck one after another, `gap` seconds apart, each a blip of `noteSeconds`.
Samples Arpeggio(std::initializer_list<double> notes, double gap, double noteSeconds,
                 double width = 0.5) {
    // The buffer starts empty and Mix grows it, so the length is the last note's start plus
    // `noteSeconds`. PickupItem's four notes start at 0, 0.055, 0.11 and 0.165 s and end at 0.285
    // s.
    Samples s;
    size_t k = 0;
    for (double note : notes)
        Mix(s, Blip(NoteHz(note), noteSeconds, width), Frames(gap * double(k++)));
    return s;
}

// A held chord of detuned saws through a low-pass that opens and closes: a brass-like stab.
Samples Stab(std::initializer_list<double> notes, double seconds, double attack, double decay,
             double cutFrom, double cutPeak) {
    Samples s(Frames(seconds), 0.0f);
    uint32_t voice = 0;
    for (double note : notes) {
        // Oscillators and filter carry state from sample to sample, so every note needs its own
        // set; a shared filter would smear one voice into the next.
        Osc a(0.1 * voice), b(0.37 * voice);
        Svf filter;
        const double hz = NoteHz(note);
        Samples v = Render(seconds, [&](double t) {
            // One envelope drives both brightness and loudness: at its peak the cutoff reaches
            // `cutPeak`, and as the note dies it falls back to `cutFrom`.
            const double env = AttackDecay(t, attack, decay);
            const double cut = cutFrom + (cutPeak - cutFrom) * env;
            // The two saws sit 0.3% above and below the note, so they beat slowly: for note 45
            // (110 Hz) they run at 110.33 and 109.67 Hz, about 0.66 beats a second.
            return filter.Low(a.Saw(hz * 1.003) + b.Saw(hz * 0.997), cut, 1.1) * float(env);
        });
        Mix(s, v, 0, 0.3f);
        ++voice;
    }
    return s;
}

Samples PickupWeapon() {
    // Two mechanical clacks: the magazine seated, the slide released.
    Samples s = Click(3001, 0.04, 2500);
    Mix(s, Ring(0.25, {1870, 3320, 5010}, 0.05, 0.04), 0, 0.3f);
    // The three layers of the second clack share the 0.14 s offset so that they fuse into one hit;
    // move them together. The ring, 0.3 s long, sets the clip's end at 0.44 s.
    Mix(s, Click(3002, 0.05, 3200), Frames(0.14), 1.0f);
    Mix(s, Thump(0.08, 700, 350, 0.015), Frames(0.14), 0.3f);
    Mix(s, Ring(0.3, {2210, 3870, 5600}, 0.06, 0.05), Frames(0.14), 0.35f);
    // Finishing comes last because it scales the whole clip to its peak. The gains above therefore
    // only set the balance between the layers, not the final loudness.
    FinishOneShot(s, 0.7f);
    return s;
}

Samples PickupItem() {
    Samples s = Arpeggio({84, 88, 91, 96}, 0.055, 0.12, 0.25);
    // Reverb works within the existing length, so its tail stops where the last note does; the
    // fade in FinishOneShot then brings that cut down to zero.
    Reverb(s, 0.2f, 0.3f, 0.3f);
    FinishOneShot(s, 0.6f);
    return s;
}

Samples Heal() {
    // A warm major chord gliding up, with a shimmer of high sparkles.
    Samples s(Frames(1.1), 0.0f);
    const double chord[] = {60, 64, 67, 72};
    for (double note : chord) {
        Osc tone, tremolo;
        Mix(s,
            Render(1.1,
                   [&](double t) {
                       // The glide starts at 0.94 of the pitch, about a semitone flat, reaches the
                       // true note after 0.5 s and stays there, since Sweep holds its end value.
                       const double hz = NoteHz(note) * Sweep(t, 0.5, 0.94, 1.0);
                       // The tremolo moves the level between 0.6 and 1.0 seven times a second.
                       return (tone.Triangle(hz) * 0.8f + tone.Sine(hz * 2) * 0.2f) *
                              (0.8f + 0.2f * tremolo.Sine(7)) * Bump(t, 1.1);
                   }),
            0, 0.25f);
    }
    Mix(s, Arpeggio({91, 96, 100, 103}, 0.14, 0.18, 0.5), Frames(0.2), 0.3f);
    Reverb(s, 0.3f, 0.5f, 0.3f);
    FinishOneShot(s, 0.65f);
    return s;
}

Samples Refuel() {
    // Fuel glugging into the tank: bubbles that rise in pitch as they burst.
    Samples s(Frames(0.9), 0.0f);
    Noise noise(3101);
    for (int k = 0; k < 7; ++k) {
        // Next lies in -1..1, so the jitter is at most 0.02 s either way. The first bubble cannot
        // start before zero, and the last ends by 0.80 s, inside the 0.9 s buffer.
        const double at = 0.02 + 0.11 * k + 0.02 * noise.Next();
        const double from = 220 + 60 * noise.Next();
        Osc bubble;
        Mix(s,
            Render(0.1,
                   [&](double t) {
                       // The pitch climbs to 1.8 times its start over the 0.1 s: a bubble from 220
                       // Hz would end near 396 Hz.
                       return bubble.Sine(from * (1 + 8 * t)) * AttackDecay(t, 0.004, 0.03);
                   }),
            Frames(at), 0.8f);
    }
    Mix(s, Whoosh(3102, 0.9, 500, 900, 2.0), 0, 0.15f);
    FinishOneShot(s, 0.65f);
    return s;
}

Samples Revive() {
    Samples s = Whoosh(3201, 1.4, 250, 3000, 2.5);
    for (float& v : s)
        v *= 0.5f;
    // The chord swells for 0.5 s from its start at 0.3 s, so it peaks at 0.8 s, just as the
    // arpeggio below enters. It also stretches the 1.4 s whoosh to a clip of 1.9 s.
    Mix(s, Stab({57, 64, 69, 73, 76}, 1.6, 0.5, 0.5, 300, 3500), Frames(0.3), 1.0f);
    Mix(s, Arpeggio({81, 85, 88, 93}, 0.09, 0.25, 0.3), Frames(0.8), 0.25f);
    Reverb(s, 0.35f, 0.6f, 0.3f);
    FinishOneShot(s, 0.8f);
    return s;
}

Samples RoundStart() {
    // A low minor stab over a drum hit: the horde is coming.
    Samples s = Stab({45, 52, 57, 60}, 1.8, 0.01, 0.5, 200, 2400);
    Mix(s, Thump(0.8, 120, 42, 0.25), 0, 0.9f);
    Mix(s, NoiseBurst(3301, 0.6, 4000, 600, 0.001, 0.12), 0, 0.35f);
    Mix(s, Stab({45, 52, 57, 60}, 1.2, 0.01, 0.35, 200, 1800), Frames(0.45), 0.6f);
    Mix(s, Thump(0.6, 110, 40, 0.2), Frames(0.45), 0.7f);
    // Saturating before the reverb squashes the two hits together while they are dry; in the other
    // order the room's tail would be driven as well.
    Saturate(s, 1.4f);
    Reverb(s, 0.35f, 0.7f, 0.4f);
    FinishOneShot(s, 0.9f);
    return s;
}

Samples RoundEnd() {
    // The round is won: a rising figure that resolves on a bright, open chord.
    Samples s = Stab({50, 57, 62}, 0.5, 0.01, 0.18, 300, 2500);
    Mix(s, Stab({53, 60, 65}, 0.5, 0.01, 0.18, 300, 2500), Frames(0.22));
    Mix(s, Stab({55, 62, 67, 74}, 1.8, 0.02, 0.7, 300, 3200), Frames(0.44), 1.2f);
    Mix(s, Thump(0.7, 110, 45, 0.2), Frames(0.44), 0.7f);
    Reverb(s, 0.35f, 0.7f, 0.4f);
    FinishOneShot(s, 0.85f);
    return s;
}

// The two tally ticks share a build, a click plus a blip, and are told apart by pitch: note 93 is
// about 1760 Hz here, against about 784 Hz for note 79 in TickCar, which adds a thump.
Samples TickGun() {
    Samples s = Click(3401, 0.03, 5000);
    Mix(s, Blip(NoteHz(93), 0.06, 0.3), 0, 0.6f);
    FinishOneShot(s, 0.55f);
    return s;
}

Samples TickCar() {
    Samples s = Click(3501, 0.04, 1800);
    Mix(s, Blip(NoteHz(79), 0.08, 0.5), 0, 0.7f);
    Mix(s, Thump(0.08, 260, 150, 0.02), 0, 0.4f);
    FinishOneShot(s, 0.55f);
    return s;
}

// Returns a raw layer that the caller must finish. A `count` of zero gives an empty buffer, and
// the same seed gives the same spill.
Samples Coins(uint32_t seed, int count, double spread) {
    Samples s;
    Noise noise(seed);
    for (int k = 0; k < count; ++k) {
        // The lowest partial lands between 2400 and 3800 Hz, and the other two keep fixed ratios
        // to it, so coins differ in pitch but not in character.
        const double base = 2400 + 1400 * (0.5 + 0.5 * noise.Next());
        Mix(s, Ring(0.35, {base, base * 1.47, base * 2.13}, 0.12, 0.1),
            Frames(spread * k / count + 0.01 * (1 + noise.Next())), 0.5f);
    }
    return s;
}

Samples CashOut() {
    // The drawer bell, then a spill of coins.
    Samples s = Click(3601, 0.03, 2000);
    // These partials stand close to 1:2:3, so the bell has a clear pitch, unlike the uneven ratios
    // used for the metal clacks and coins.
    Mix(s, Ring(1.0, {1318, 2637, 3951}, 0.35, 0.3), Frames(0.03), 0.8f);
    Mix(s, Coins(3602, 9, 0.6), Frames(0.15), 0.7f);
    Reverb(s, 0.2f, 0.4f, 0.4f);
    FinishOneShot(s, 0.75f);
    return s;
}

Samples UiClick() {
    Samples s = Click(3701, 0.02, 3000);
    Mix(s, Blip(NoteHz(86), 0.05, 0.5), 0, 0.35f);
    FinishOneShot(s, 0.5f);
    return s;
}

Samples BoardFlip() {
    // The board swings over in the air and knocks against its stop.
    Samples s = Whoosh(3801, 0.7, 250, 800, 1.6);
    // The knock lands at 0.62 s, when the whoosh has sunk to about an eighth of its peak level, so
    // the impact stands clear of the air noise.
    Mix(s, Ring(0.25, {210, 560, 1170}, 0.04, 0.03), Frames(0.62), 0.6f);
    Mix(s, Thump(0.2, 200, 110, 0.03), Frames(0.62), 0.6f);
    FinishOneShot(s, 0.6f);
    return s;
}

Samples SelectVehicle() {
    // A short engine rev: the chosen car answers.
    Osc rumble, whine;
    Svf tone;
    Noise noise(3901);
    Samples s = Render(1.0, [&](double t) {
        // The second sweep must begin at the 75 Hz where the first one ends, or the engine's pitch
        // would jump at 0.3 s.
        const double rev = t < 0.3 ? Sweep(t, 0.3, 32, 75) : Sweep(t - 0.3, 0.7, 75, 36);
        const float v = rumble.Square(rev, 0.3) + whine.Saw(rev * 3) * 0.2f + noise.Next() * 0.2f;
        // The cutoff follows the revs, 556 Hz at 32 and 900 Hz at 75, so the engine opens up as it
        // speeds up. Shifting Bump by 0.05 s starts the sound slightly above silence, and the
        // envelope still closes at 1.0 s.
        return tone.Low(v, 300 + rev * 8, 1.3) * Bump(t + 0.05, 1.05);
    });
    Saturate(s, 1.6f);
    FinishOneShot(s, 0.75f);
    return s;
}

Samples SelectWeapon() {
    // The rack of a slide pulled back and let go.
    Samples s = Click(4001, 0.05, 1900);
    Mix(s, NoiseBurst(4002, 0.12, 5000, 1500, 0.002, 0.03), Frames(0.01), 0.4f);
    Mix(s, Click(4003, 0.05, 2600), Frames(0.17), 1.0f);
    Mix(s, Ring(0.3, {1650, 2890, 4200}, 0.06, 0.05), Frames(0.17), 0.35f);
    FinishOneShot(s, 0.7f);
    return s;
}

Samples Buy() {
    // The till: a key press, the bell and the drawer's coins.
    Samples s = Click(4101, 0.03, 1500);
    Mix(s, Ring(0.8, {1760, 3520, 5280}, 0.3, 0.25), Frames(0.06), 0.8f);
    Mix(s, Coins(4102, 4, 0.25), Frames(0.12), 0.5f);
    FinishOneShot(s, 0.7f);
    return s;
}

Samples Upgrade() {
    Samples s = Arpeggio({72, 76, 79, 84, 88}, 0.06, 0.16, 0.35);
    // The notes end at 4 * 0.06 + 0.16 = 0.40 s, so this 0.5 s whoosh sets the clip's length.
    Mix(s, Whoosh(4201, 0.5, 1500, 6000, 3.0), 0, 0.2f);
    Reverb(s, 0.25f, 0.4f, 0.3f);
    FinishOneShot(s, 0.65f);
    return s;
}

Samples Refusal() {
    // Two low buzzes, the second lower: no.
    Samples s = Blip(NoteHz(50), 0.18, 0.5);
    Mix(s, Blip(NoteHz(46), 0.26, 0.5), Frames(0.17));
    // One filter is enough because it runs over the finished mix as a single signal. The
    // saturation after it adds some edge back to the softened buzz.
    Svf soft;
    for (float& v : s)
        v = soft.Low(v, 1400, 0.8);
    Saturate(s, 1.4f);
    FinishOneShot(s, 0.6f);
    return s;
}

}  // namespace

// Appends to the list and renders nothing: a clip is computed only when its `_make` is called.
// Existing entries stay, and names are not checked for duplicates.
void AddInterfaceSounds(std::vector<Recipe>& out) {
    out.insert(out.end(), {
                              {"pickup_weapon", PickupWeapon},
                              {"pickup_item", PickupItem},
                              {"heal", Heal},
                              {"refuel", Refuel},
                              {"revive", Revive},
                              {"round_start", RoundStart},
                              {"round_end", RoundEnd},
                              {"tally_tick_gun", TickGun},
                              {"tally_tick_car", TickCar},
                              {"cash_out", CashOut},
                              {"ui_click", UiClick},
                              {"board_flip", BoardFlip},
                              {"select_vehicle", SelectVehicle},
                              {"select_weapon", SelectWeapon},
                              {"buy", Buy},
                              {"upgrade", Upgrade},
                              {"refusal", Refusal},
                          });
}

}  // namespace soundgen
