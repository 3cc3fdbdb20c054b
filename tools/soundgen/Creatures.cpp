// Zombies and the player's own voice.
#include "Parts.h"
#include "Recipes.h"

namespace soundgen {

namespace {

Samples Groan(const VoiceParams& p) {
    Samples s = Voice(p);
    Saturate(s, 1.6f);
    Reverb(s, 0.2f, 0.45f, 0.5f);
    FinishOneShot(s, 0.8f);
    return s;
}

// A long falling moan from an open throat ("uuuh" closing to "ooh").
Samples Groan1() {
    return Groan({2001, 1.6, 92, 70, 650, 420, 1100, 800, 31, 0.55, 0.12, 0.25, 0.7});
}
// A hungrier growl, rougher and opening up ("ohh" to "aah").
Samples Groan2() {
    return Groan({2002, 1.3, 78, 88, 450, 720, 850, 1250, 43, 0.7, 0.18, 0.15, 0.5});
}
// A breathy wheeze with a rising, questioning end.
Samples Groan3() {
    return Groan({2003, 1.1, 105, 125, 520, 600, 1500, 1800, 27, 0.4, 0.35, 0.2, 0.45});
}

Samples ZombieHit() {
    Samples s = Voice({2101, 0.4, 130, 85, 700, 500, 1250, 900, 38, 0.6, 0.2, 0.01, 0.25});
    Mix(s, Thump(0.3, 150, 60, 0.05), 0, 0.6f);
    Mix(s, NoiseBurst(2102, 0.3, 2500, 400, 0.001, 0.04, 1.0), 0, 0.5f);
    Saturate(s, 1.8f);
    FinishOneShot(s, 0.85f);
    return s;
}

Samples ZombieDeath() {
    Samples s = Voice({2201, 1.8, 110, 48, 700, 350, 1200, 700, 24, 0.65, 0.25, 0.05, 0.9});
    // The body lands as the voice runs out.
    Mix(s, Thump(0.5, 110, 40, 0.1), Frames(1.35), 0.9f);
    Mix(s, NoiseBurst(2202, 0.5, 1500, 200, 0.003, 0.07, 0.9), Frames(1.35), 0.7f);
    Saturate(s, 1.6f);
    Reverb(s, 0.2f, 0.5f, 0.5f);
    FinishOneShot(s, 0.85f);
    return s;
}

Samples PlayerHurt() {
    // A short human grunt, higher and cleaner than a zombie's, with the blow that caused it.
    Samples s = Voice({2301, 0.38, 165, 120, 600, 520, 1300, 1100, 0, 0.0, 0.1, 0.01, 0.2});
    Mix(s, Thump(0.25, 170, 70, 0.04), 0, 0.6f);
    Saturate(s, 1.4f);
    FinishOneShot(s, 0.8f);
    return s;
}

}  // namespace

void AddCreatureSounds(std::vector<Recipe>& out) {
    out.insert(out.end(), {
                              {"zombie_groan_1", Groan1},
                              {"zombie_groan_2", Groan2},
                              {"zombie_groan_3", Groan3},
                              {"zombie_hit", ZombieHit},
                              {"zombie_death", ZombieDeath},
                              {"player_hurt", PlayerHurt},
                          });
}

}  // namespace soundgen
