// The background tracks: a few bars of a moody synth groove each, looping without a seam.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "Parts.h"
#include "Recipes.h"

namespace soundgen {

namespace {

// One bar of a pattern has 16 steps of a sixteenth note; a '.' is a rest.
struct Song {
    // RenderSong uses this seed and the offsets 1 to 4 and 10 plus the bar number. Songs therefore
    // need seeds spaced wider than that; with eight bars the highest offset is 17.
    uint32_t _seed;
    double _bpm;
    std::vector<std::array<int, 4>> _chords;  // one per bar, MIDI notes, lowest first
    // Every pattern string must hold 16 characters, as RenderSong indexes steps 0 to 15 without
    // checking the length. The same pattern repeats in each bar; only the chord changes.
    std::string _kick, _snare, _hat;          // 'x' hit, 'o' open hat / ghost snare
    std::string _bass;                        // 'r' root, 'o' octave, 'f' fifth
    std::string _arp;                         // digits: chord tone (+4: an octave up)
    double _padCutoff;
    double _arpCutoff;
    // These levels apply at the final mix, before saturation, so raising one also drives the whole
    // track harder.
    float _padLevel, _bassLevel, _arpLevel, _drumLevel;
};

// Takes no seed or level, so the songs share one kick; they differ only in where it falls and how
// loud the drums are.
Samples Kick() {
    Samples s = Thump(0.45, 150, 45, 0.14);
    Mix(s, Click(9001, 0.01, 2500), 0, 0.2f);
    return s;
}

Samples Snare(uint32_t seed, float level) {
    Samples s = Thump(0.25, 240, 180, 0.04);
    for (float& v : s)
        v *= 0.5f;
    Noise noise(seed);
    Svf band;
    Mix(s,
        Render(0.3,
               [&](double t) {
                   return band.Band(noise.Next(), 2000, 0.8) * AttackDecay(t, 0.001, 0.07) * 2;
               }),
        0, 1.0f);
    // Scaling comes after both layers are in, so a ghost hit at 0.3 keeps the same balance of body
    // and noise as a full one.
    for (float& v : s)
        v *= level;
    return s;
}

// Open and closed hats differ only in length and decay: 0.25 s with a 0.09 s decay against 0.06 s
// with 0.018 s.
Samples Hat(uint32_t seed, bool open) {
    Noise noise(seed);
    Svf high;
    return Render(open ? 0.25 : 0.06, [&](double t) {
        return high.High(noise.Next(), 7500, 1.0) * AttackDecay(t, 0.001, open ? 0.09 : 0.018);
    });
}

Samples BassNote(double hz, double seconds, double cutoff) {
    Osc saw, sub;
    Svf filter;
    return Render(seconds + 0.05, [&](double t) {
        const double env = AttackDecay(t, 0.004, 0.16);
        // The note is rendered 0.05 s longer than asked: this factor stays at 1 until `seconds`
        // and then falls to zero, so the note ends without a click.
        const float end = float(std::clamp((seconds + 0.05 - t) / 0.05, 0.0, 1.0));
        const float v = saw.Saw(hz) * 0.6f + sub.Sine(hz * 0.5) * 0.6f;
        // The envelope moves only the filter, not the level. With a cutoff of 700 it opens from
        // 280 Hz to 1120 Hz on the attack and closes again while the note holds.
        return filter.Low(v, cutoff * (0.4 + 1.2 * env), 1.4) * end;
    });
}

// The result is 0.8 s longer than `seconds`, so a chord fades out under the next one's 0.6 s
// fade-in. The caller has to place it with MixWrapped for the last bar's release to land on the
// loop's start.
Samples PadChord(const std::array<int, 4>& notes, double seconds, double cutoff, uint32_t seed) {
    const double release = 0.8;
    Samples s(Frames(seconds + release), 0.0f);
    Noise noise(seed);
    for (size_t k = 0; k < notes.size(); ++k) {
        const double hz = NoteHz(notes[k]);
        // The draws come from the bar's seed in a fixed order, so a pad renders the same on every
        // run; adding or reordering a draw changes all the voices after it.
        Osc a(noise.Range(0, 1)), b(noise.Range(0, 1)), lfo(noise.Range(0, 1));
        Svf filter;
        Mix(s,
            Render(seconds + release,
                   [&](double t) {
                       float env = float(std::min(1.0, t / 0.6));
                       // The release multiplies the attack envelope instead of replacing it, so a
                       // chord shorter than 0.6 s would fade from the level it had reached,
                       // without a jump.
                       if (t > seconds)
                           env *= float(std::max(0.0, 1.0 - (t - seconds) / release));
                       const double cut = cutoff * (1.0 + 0.25 * lfo.Sine(0.3));
                       return filter.Low(a.Saw(hz * 1.004) + b.Saw(hz * 0.996), cut, 0.9) * env;
                   }),
            0, 0.25f);
    }
    return s;
}

// The length is a fixed 0.4 s whatever the tempo, so at sixteenth-note speed plucks overlap. The
// last 0.02 s ramps to zero.
Samples Pluck(double hz, double cutoff) {
    Osc osc;
    Svf filter;
    return Render(0.4, [&](double t) {
        const double env = AttackDecay(t, 0.002, 0.09);
        const float end = float(std::min(1.0, (0.4 - t) / 0.02));
        return filter.Low(osc.Square(hz, 0.3), cutoff * (0.5 + env), 1.5) * float(env) * end;
    });
}

Samples RenderSong(const Song& song) {
    // A beat is 60 / bpm seconds and a step a quarter of it: at 100 bpm a step is 0.15 s, a bar
    // 2.4 s and eight bars 19.2 s.
    const double step = 60.0 / song._bpm / 4.0;
    const size_t bars = song._chords.size();
    const size_t loop = Frames(step * 16.0 * double(bars));
    // The runs are full length from the start because MixWrapped wraps at the size of its target.
    // They stay apart until the end so that each can have its own reverb and level.
    Samples drums(loop, 0.0f), bass(loop, 0.0f), pad(loop, 0.0f), arp(loop, 0.0f);
    // Drum hits are rendered once and reused, while bass, pad and plucks are rendered per note
    // because their pitch changes.
    const Samples kick = Kick();
    const Samples hat = Hat(song._seed + 1, false), openHat = Hat(song._seed + 2, true);
    const Samples snare = Snare(song._seed + 3, 1.0f), ghost = Snare(song._seed + 4, 0.3f);
    Noise humanise(song._seed);

    for (size_t bar = 0; bar < bars; ++bar) {
        const std::array<int, 4>& chord = song._chords[bar];
        // The position is computed from the bar number rather than by adding up rounded bar
        // lengths, so rounding errors do not pile up along the track.
        const size_t barStart = Frames(step * 16.0 * double(bar));
        MixWrapped(pad,
                   PadChord(chord, step * 16.0, song._padCutoff, song._seed + 10 + uint32_t(bar)),
                   barStart);
        for (size_t i = 0; i < 16; ++i) {
            const size_t at = barStart + Frames(step * double(i));
            // Hats a hair early or late and never quite equal, so the groove breathes.
            const size_t hatAt = at + Frames(0.004 * (1.0 + humanise.Next()));
            // Both random draws are made on every step, even on a rest, so editing the hat pattern
            // leaves the timing and level of the other hits unchanged.
            const float hatLevel = (i % 2 == 0 ? 1.0f : 0.6f) * humanise.Range(0.8f, 1.0f);
            if (song._kick[i] == 'x')
                MixWrapped(drums, kick, at, 1.0f);
            if (song._snare[i] == 'x')
                MixWrapped(drums, snare, at, 0.7f);
            if (song._snare[i] == 'o')
                MixWrapped(drums, ghost, at, 0.7f);
            if (song._hat[i] == 'x')
                MixWrapped(drums, hat, hatAt, 0.16f * hatLevel);
            if (song._hat[i] == 'o')
                MixWrapped(drums, openHat, hatAt, 0.12f * hatLevel);

            const char b = song._bass[i];
            if (b != '.') {
                // The bass sits an octave under the chord's lowest note: for a chord on 57, 'r'
                // gives 45, 'f' gives 52 and 'o' gives 57.
                const int note = chord[0] - 12 + (b == 'o' ? 12 : (b == 'f' ? 7 : 0));
                size_t length = 1;
                while (i + length < 16 && song._bass[i + length] == '-')
                    ++length;
                MixWrapped(bass, BassNote(NoteHz(note), step * double(length) * 0.9, 700), at);
            }
            const char a = song._arp[i];
            if (a >= '0' && a <= '7') {
                // The remainder by 4 picks the chord note and the quotient the octave, all one
                // octave above the chord. With {57, 60, 64, 69}, '1' gives 72 and '5' gives 84.
                const int tone = a - '0';
                const int note = chord[size_t(tone % 4)] + 12 * (1 + tone / 4);
                MixWrapped(arp, Pluck(NoteHz(note), song._arpCutoff), at);
            }
        }
    }

    // The plucks and the snare sit in a room; bass and kick stay dry and close.
    const float arpRoom[] = {0.45f, 0.75f, 0.45f};
    // ProcessLooped takes a plain function pointer, so the lambda may not capture; wet, room size
    // and damping travel through the array in that order.
    const auto room = [](Samples& run, const float* a) { Reverb(run, a[0], a[1], a[2]); };
    // Only the arp and pad runs get the reverb; drums and bass go into the mix dry. Looping the
    // process lets the tail at the end carry over into the start.
    ProcessLooped(arp, room, arpRoom);
    ProcessLooped(pad, room, arpRoom);
    Samples s(loop, 0.0f);
    Mix(s, drums, 0, song._drumLevel);
    Mix(s, bass, 0, song._bassLevel);
    Mix(s, pad, 0, song._padLevel);
    Mix(s, arp, 0, song._arpLevel);
    Saturate(s, 1.2f);
    // The mix is already exactly `loop` frames long, so nothing is left to fold here; this call
    // removes the offset and sets the peak.
    FinishLoop(s, loop, 0.8f);
    return s;
}

// A minor at 92: a slow, steady walk through the dusk.
Samples Music1() {
    // The last two bars hold E major, the dominant of A minor, which pulls the ear back to the
    // first bar as the track repeats. Eight bars last about 20.9 s.
    return RenderSong(Song{9100,
                           92,
                           {{57, 60, 64, 69},
                            {53, 57, 60, 65},
                            {48, 55, 60, 64},
                            {55, 59, 62, 67},
                            {57, 60, 64, 69},
                            {53, 57, 60, 65},
                            {52, 56, 59, 64},
                            {52, 56, 59, 64}},
                           "x.....x...x.....",
                           "....x.......x..o",
                           "x.x.x.x.x.x.x.xo",
                           "r..r..o.r..r.f.o",
                           "0.1.2.3.4.3.2.1.",
                           1100,
                           1800,
                           0.9f,
                           0.8f,
                           0.5f,
                           0.8f});
}

// D minor at 100, half-time: heavier and more urgent, for the hunt.
Samples Music2() {
    // The half-time feel comes from a single full snare on step 8 of the bar. Bars 4 and 8 are A
    // major, leading back to D minor.
    return RenderSong(Song{9200,
                           100,
                           {{50, 53, 57, 62},
                            {46, 50, 53, 58},
                            {43, 46, 50, 55},
                            {45, 49, 52, 57},
                            {50, 53, 57, 62},
                            {46, 50, 53, 58},
                            {43, 46, 50, 55},
                            {45, 49, 52, 57}},
                           "x......x..x.....",
                           "........x.....o.",
                           "x.xox.x.x.xox.x.",
                           "r-.r.r..r-.r.o.f",
                           "02.4.2.60.4.2.5.",
                           900,
                           1500,
                           0.85f,
                           0.9f,
                           0.45f,
                           0.85f});
}

// E minor at 84: sparse and uneasy, a pulse and a bell over a dark pad.
Samples Music3() {
    // The bass strikes the root on all 16 steps as the pulse, and the arp uses only digits 4 to 7,
    // so its notes stay in the upper octave, two above the chord. Eight bars last about 22.9 s.
    return RenderSong(Song{9300,
                           84,
                           {{52, 55, 59, 64},
                            {53, 57, 60, 65},
                            {52, 55, 59, 64},
                            {50, 53, 57, 62},
                            {52, 55, 59, 64},
                            {53, 57, 60, 65},
                            {48, 52, 55, 60},
                            {47, 50, 54, 59}},
                           "x.......x.......",
                           "....x.......x...",
                           "..x...x...x...xo",
                           "rrrrrrrrrrrrrrrr",
                           "4...6...5...7...",
                           800,
                           2600,
                           1.0f,
                           0.6f,
                           0.55f,
                           0.6f});
}

}  // namespace

// The clips come back ready to loop, as RenderSong has folded, levelled and trimmed them to whole
// bars; padding or fading one would open a gap at the seam.
void AddMusic(std::vector<Recipe>& out) {
    out.insert(out.end(), {
                              {"music_1", Music1},
                              {"music_2", Music2},
                              {"music_3", Music3},
                          });
}

}  // namespace soundgen
