#include "tools/soundgen/Pieces.h"

#include "tools/soundgen/Loop.h"
#include "tools/soundgen/Score.h"

namespace tsukimado::soundgen {

namespace {

// Scales. The title sits in a koto tuning with half steps (A B C E F), the
// deal music in the folk-song scale (D F G A C), the festive pieces in the
// bright yo scale (D E G A B), the losing phrase in the in scale (A Bb D E F).
const Scale kKotoA{220.0, {0, 2, 3, 7, 8}};
const Scale kMinyoD{146.83, {0, 3, 5, 7, 10}};
const Scale kYoD{146.83, {0, 2, 5, 7, 9}};
const Scale kInA{220.0, {0, 1, 5, 7, 8}};

// Pitches that every scale on D shares, for the drums and metal.
constexpr double kD2 = 73.42, kD4 = 293.66, kG3 = 196.0, kD6 = 1174.66;
constexpr double kB5 = 987.77;  // in the yo scale only

// Instruments.
StringVoice Koto() {
    StringVoice v;
    v.t60 = 2.6;
    v.brightness = 0.16;
    v.pluckPosition = 0.11;
    v.attackCutoff = 6500;
    v.pickNoise = 0.10;
    v.release = 0.10;
    v.wood = 0.5;
    return v;
}

StringVoice LowKoto() {
    StringVoice v = Koto();
    v.t60 = 3.2;
    v.brightness = 0.30;
    v.pluckPosition = 0.2;
    v.attackCutoff = 2800;
    v.pickNoise = 0.04;
    return v;
}

StringVoice Shamisen() {
    StringVoice v;
    v.t60 = 0.9;
    v.brightness = 0.07;
    v.pluckPosition = 0.07;
    v.attackCutoff = 9000;
    v.pickNoise = 0.16;
    v.release = 0.07;
    v.bodyHz = kG3;
    v.buzz = 0.6;
    return v;
}

DrumVoice Taiko() {
    DrumVoice v;
    // Low, but with enough skin slap to be heard on small speakers.
    v.hz = kD2;
    v.drop = 1.3;
    v.dropTime = 0.05;
    v.decay = 0.8;
    v.noise = 0.45;
    v.noiseCutoff = 1300;
    v.noiseTime = 0.025;
    return v;
}

DrumVoice HandDrum() {
    DrumVoice v;
    v.hz = 215;
    v.drop = 1.22;
    v.dropTime = 0.09;
    v.decay = 0.38;
    v.noise = 0.18;
    v.noiseCutoff = 3200;
    v.noiseTime = 0.006;
    v.modes = 4;
    return v;
}

// The festival's small rope-tensioned drum, the shime-daiko: high, tight and dry.
DrumVoice Shime() {
    DrumVoice v;
    v.hz = kD4;
    v.drop = 1.08;
    v.dropTime = 0.02;
    v.decay = 0.16;
    v.noise = 0.5;
    v.noiseCutoff = 4500;
    v.noiseTime = 0.004;
    v.modes = 3;
    return v;
}

// A small struck gong (the festival's chanchiki): bright and short.
Samples Kane(double velocity, Rng& rng) {
    return Ring(kD6, {{1.0, 1.0, 0.22}, {1.52, 0.6, 0.16}, {2.41, 0.45, 0.11}, {3.33, 0.3, 0.07}}, velocity, 6.0,
                rng);
}

// A small temple bowl, the rin: long and soft.
Samples Rin(double hz, double velocity, Rng& rng) {
    return Ring(hz, {{1.0, 1.0, 3.2}, {2.71, 0.45, 1.6}, {5.15, 0.22, 0.8}, {8.21, 0.1, 0.45}}, velocity, 0.7, rng);
}

// The taiko's rim: a dry wooden tick.
Samples Rim(double velocity, Rng& rng) {
    Samples s = Burst(1500, 5000, 0.0005, 0.025, velocity * 0.5, rng);
    Samples k = Knock(kB5, 0.035, velocity * 0.4);
    for (std::size_t i = 0; i < k.size() && i < s.size(); ++i) s[i] += k[i];
    return s;
}

Track NewLoop(double bpm, int beats, double* secondsPerBeat) {
    std::size_t length = LoopLength(beats * 60.0 / bpm);
    *secondsPerBeat = static_cast<double>(length) / kRate / beats;
    return Track(length, true);
}

// The loops are cycles: each last bar leads into the first, and whatever
// rings past the end sounds over the start. Their first beat falls a moment
// after the seam, so that no attack sits where the codec's two ends meet.
constexpr double kSeamLead = 0.025;

// Slot 2: the title, a calm koto piece of eight bars in four.
Track TitleTune() {
    double spb = 0;
    Track t = NewLoop(64, 32, &spb);
    Arranger a(t, spb, kSeamLead, 202);
    const char* melody[] = {
        "5/1 6/1 7/2",           "6/1 5/0.5 6/0.5 3/2~",   "5/1 6/1 7/1 8/1",         "9/1.5 8/0.5 7/2~",
        "8/1 10/1! 9/1 8/1",     "7/1 8/0.5 7/0.5 6/2^",   "5/1 6/1 7/1 6/0.5 5/0.5", "4/1 3/1.5 2/0.5 3/0.5 4/0.5",
    };
    const char* answer[] = {
        "r/2.5 10/0.5 12/1_", "r/3 8/1_", "r/4", "r/2 12/0.5 10/0.5 9/1_",
        "r/4",                "r/2.5 11/0.5 10/1_", "r/3 10/0.5 8/0.5_", "r/1 8/2 r/1",
    };
    const char* low[] = {
        "-5/0.5 0/0.5 -2/1 0/1 -2/1",
        "-2/1 1/1 3/1 1/1",
        "-5/1 -2/1 0/1 2/1",
        "-1/1 2/1 4/1 2/1",
        "-3/0.5 0/0.5 2/0.5 3/0.5 2/0.5 0/0.5 -3/1",
        "-2/0.5 1/0.5 3/0.5 1/0.5 -2/0.5 1/0.5 3/1",
        "-1/1 2/1 -5/1 0/1",
        "-2/2 1/1 -3/1",
    };
    for (int bar = 0; bar < 8; ++bar) {
        a.Play(Phrase(melody[bar], 0.75), 4.0 * bar, kKotoA, Koto(), 1.0f, 0.8);
        a.Play(Phrase(answer[bar], 0.45), 4.0 * bar, kKotoA, Koto(), 0.8f, 0.4);
        a.Play(Phrase(low[bar], 0.5), 4.0 * bar, kKotoA, LowKoto(), 0.7f, 0.3);
    }
    a.Place(Rin(880, 0.35, a.Random()), 0, 0.5f);
    a.Place(Rin(659.3, 0.3, a.Random()), 16, 0.5f);
    t.Reverb(0.35, 0.82);
    t.Normalise(0.55f);
    return t;
}

// Slot 1: under every deal, a festival piece in two: shamisen over a low
// koto, the big and the small taiko and the chanchiki's "chan chiki".
// Three phrases of eight bars that come to rest on the pillars of the
// scale's fourths: D, then G, then D leading back into the first.
Track DealTune() {
    double spb = 0;
    Track t = NewLoop(104, 48, &spb);
    Arranger a(t, spb, kSeamLead, 101);
    const char* melody[] = {
        "8/0.5! 8/0.25 8/0.25 10/0.5 8/0.5",  "7/0.5 8/0.25 7/0.25 6/0.5 7/0.5",
        "8/0.5! 10/0.5 9/0.5 8/0.5",          "7/1 6/0.5 7/0.5",
        "8/0.5! 7/0.5 6/0.5 5/0.5",           "6/0.5 7/0.25 6/0.25 5/0.5 3/0.5",
        "5/0.5! 6/0.5 7/0.5 8/0.5",           "5/1.5 5/0.5",
        "10/0.5! 10/0.25 10/0.25 11/0.5 10/0.5", "9/0.5 10/0.25 9/0.25 8/1",
        "10/0.5! 12/0.5 11/0.5 10/0.5",       "9/1 8/0.5 9/0.5",
        "10/0.5! 9/0.5 8/0.5 7/0.5",          "8/0.5 9/0.25 8/0.25 7/0.5 6/0.5",
        "7/0.5! 8/0.5 7/0.5 6/0.5",           "7/1.5 8/0.5",
        "10/0.5! 8/0.5 10/0.5 8/0.5",         "7/0.5 8/0.5 6/1",
        "5/0.5! 6/0.5 7/0.5 8/0.5",           "10/1 9/0.5 8/0.5",
        "7/0.5! 8/0.25 7/0.25 6/0.5 5/0.5",   "3/0.5 5/0.5 6/1",
        "7/0.5! 6/0.5 5/0.5 3/0.5",           "5/1 3/0.5 5/0.25 7/0.25",
    };
    // The low koto under the tune: each low note, then its octave or the note a fourth or fifth away.
    const char* low[] = {
        "-5/0.5 0/0.5 -2/0.5 0/0.5", "-3/0.5 2/0.5 0/0.5 2/0.5",  "-2/0.5 3/0.5 0/0.5 3/0.5", "-3/0.5 2/0.5 -3+0/1",
        "-5/0.5 0/0.5 -2/0.5 0/0.5", "-4/0.5 1/0.5 -1/0.5 1/0.5", "-5/0.5 0/0.5 -3/0.5 -2/0.5", "-5+0/1 -5/0.5 -2/0.5",
        "-5/0.5 0/0.5 -2/0.5 0/0.5", "-1/0.5 4/0.5 -2/0.5 3/0.5", "-5/0.5 0/0.5 -3/0.5 2/0.5", "-1/0.5 4/0.5 -1+2/1",
        "-5/0.5 0/0.5 -2/0.5 0/0.5", "-2/0.5 3/0.5 -4/0.5 1/0.5", "-3/0.5 2/0.5 -4/0.5 1/0.5", "-3+0/1 -3/0.5 -2/0.5",
        "-5/0.5 0/0.5 -2/0.5 0/0.5", "-3/0.5 2/0.5 -4+-1/1",      "-5/0.5 0/0.5 -3/0.5 -2/0.5", "-5+0/1 -1/0.5 -2/0.5",
        "-3/0.5 2/0.5 -4/0.5 1/0.5", "-2/0.5 3/0.5 -4+-1/1",      "-3/0.5 2/0.5 -5/0.5 0/0.5", "-5+0/1 -2/0.5 -3/0.5",
    };
    // In sixteenths: the big drum on the beats and a roll into each phrase, the
    // small drum's "teke teke" and the gong over them.
    for (int bar = 0; bar < 24; ++bar) {
        const bool phraseEnd = bar % 8 == 7;
        a.Play(Phrase(melody[bar], 0.6), 2.0 * bar, kMinyoD, Shamisen(), 0.9f, 0.1);
        a.Play(Phrase(low[bar], 0.4), 2.0 * bar, kMinyoD, LowKoto(), 1.0f, 0.15);
        a.Drum(phraseEnd ? "X.x.XxXx" : bar % 2 ? "X...X.x." : "X...x...", 2.0 * bar, 0.25, Taiko(), 0.6f);
        a.Drum(phraseEnd ? "xxxxXxxx" : "X.xxX.xx", 2.0 * bar, 0.25, Shime(), 0.35f);
        a.Beat("X.xxX.xx", 2.0 * bar, 0.25, Kane, 0.25f);
    }
    t.Reverb(0.25, 0.78);
    t.Normalise(0.5f);
    return t;
}

// Slot 3: a short festive loop in four while the first dealer is drawn.
Track MatchOpening() {
    double spb = 0;
    Track t = NewLoop(116, 16, &spb);
    Arranger a(t, spb, kSeamLead, 303);
    const char* riff[] = {
        "5/0.5 7/0.5 8/1 7/0.5 8/0.5 10/1", "9/0.5 8/0.5 7/1 5/2",
        "5/0.5 7/0.5 8/1 10/0.5 11/0.5 12/1", "10/0.5 9/0.5 8/0.5 7/0.5 5/1 3/0.5 4/0.5",
    };
    const char* taiko[] = {"X..xX...", "X..xX.x.", "X..xX...", "X.x.X.xx"};
    for (int bar = 0; bar < 4; ++bar) {
        a.Play(Phrase(riff[bar], 0.7), 4.0 * bar, kYoD, Shamisen(), 0.8f, 0.1);
        a.Drum(taiko[bar], 4.0 * bar, 0.5, Taiko(), 1.0f);
        for (int beat : {1, 3}) a.Place(Kane(0.35, a.Random()), 4.0 * bar + beat, 0.5f);
    }
    a.Place(Rim(0.8, a.Random()), 15.0, 0.6f);
    t.Reverb(0.25, 0.75);
    t.Normalise(0.55f);
    return t;
}

Track OneShot(double seconds) { return Track(static_cast<std::size_t>(seconds * kRate), false); }

void Finish(Track& t, float peak) {
    t.Normalise(peak);
    t.TrimSilence(0.0005f);
}

// Slot 13: a won match. Taiko roll, a rising koto run, a ringing chord and bells.
Track Fanfare() {
    Track t = OneShot(6.0);
    const double spb = 0.5;
    Arranger a(t, spb, 0.0, 1313);
    a.Drum("x.x.X.X.XxXxX", 0, 0.25, Taiko(), 1.0f);
    a.Play(Phrase("5/0.25 6/0.25 7/0.25 8/0.25 9/0.25 10/0.25 11/0.25 12/0.25 13/0.25 14/0.25", 0.7), 0.5,
           kYoD, Koto(), 0.8f, 0.1);
    a.Play(Phrase("5+8+10+13+15/4!", 0.85), 3.0, kYoD, Koto(), 0.8f, 0.5);
    a.Play(Phrase("-5+0/4", 0.7), 3.0, kYoD, LowKoto(), 0.8f, 0.5);
    a.Place(Kane(0.6, a.Random()), 3.0, 0.6f);
    a.Place(Rin(1174.7, 0.5, a.Random()), 3.0, 0.7f);
    t.Reverb(0.3, 0.8);
    Finish(t, 0.7f);
    return t;
}

// Slot 4: a lost match. A slow falling koto phrase ending low.
Track LosingPhrase() {
    Track t = OneShot(6.0);
    Arranger a(t, 0.55, 0.0, 404);
    a.Play(Phrase("10/1 9/1 8/1 7/1.5~ 6/0.5 5/3~", 0.6), 0, kInA, Koto(), 0.9f, 0.6);
    a.Play(Phrase("r/4.5 -5+0/3", 0.5), 0, kInA, LowKoto(), 0.8f, 0.8);
    t.Reverb(0.4, 0.82);
    Finish(t, 0.6f);
    return t;
}

// Slot 6: the click of a button, soft and woody.
Track Click() {
    Track t = OneShot(0.12);
    Rng rng(606);
    t.Add(Knock(1650, 0.018, 0.8), 0);
    t.Add(Knock(3300, 0.008, 0.3), 0);
    t.Add(Burst(2000, 7000, 0.0003, 0.004, 0.25, rng), 0);
    Finish(t, 0.35f);
    return t;
}

// Slot 10: a card laid on the table, a short paper snap.
Track CardSnap() {
    Track t = OneShot(0.25);
    Rng rng(1010);
    t.Add(Burst(1400, 6500, 0.0004, 0.035, 1.0, rng), 0);
    t.Add(Burst(2500, 8000, 0.0002, 0.012, 0.4, rng), static_cast<std::int64_t>(0.009 * kRate));
    t.Add(Knock(140, 0.045, 0.6), 0);
    t.Add(Knock(420, 0.02, 0.25), 0);
    Finish(t, 0.6f);
    return t;
}

// Slot 7: a short bright call, two koto strings and a touch of bell.
Track Chime() {
    Track t = OneShot(2.0);
    Arranger a(t, 0.25, 0.0, 707);
    a.Play(Phrase("8/1 10/2", 0.7), 0, kYoD, Koto(), 1.0f, 0.6);
    a.Place(Rin(1760, 0.25, a.Random()), 1, 0.4f);
    t.Reverb(0.25, 0.75);
    Finish(t, 0.55f);
    return t;
}

// Slot 8: coins, two small clinks.
Track Coins() {
    Track t = OneShot(0.8);
    Rng rng(808);
    std::vector<Partial> coin{{1.0, 1.0, 0.28}, {1.47, 0.7, 0.22}, {2.09, 0.5, 0.15}, {2.63, 0.35, 0.1}};
    t.Add(Ring(3100, coin, 0.8, 11, rng), 0);
    t.Add(Ring(3350, coin, 0.55, 9, rng), static_cast<std::int64_t>(0.075 * kRate));
    t.Add(Burst(3000, 9000, 0.0002, 0.004, 0.3, rng), 0);
    Finish(t, 0.5f);
    return t;
}

// Slot 11: one stroke of the hand drum.
Track HandDrumStroke() {
    Track t = OneShot(1.0);
    Rng rng(1111);
    t.Add(Strike(HandDrum(), 1.0, rng), 0);
    Finish(t, 0.6f);
    return t;
}

// Slot 12: the rin, a soft bell.
Track Bell() {
    Track t = OneShot(3.5);
    Rng rng(1212);
    t.Add(Rin(1318.5, 0.8, rng), 0);
    t.Reverb(0.2, 0.75);
    Finish(t, 0.5f);
    return t;
}

}  // namespace

const std::vector<Effect>& Effects() {
    static const std::vector<Effect> effects{
        // The tunes and the two closing phrases share one level; the
        // effects' loudest 400 ms sit a little over it. The click and the
        // dealt card are heard for about 12 and 28 ms (down to 40 dB under
        // their peaks), so a whole 400-ms block reads them some 15 and 12 LU
        // under what is heard; they sit about that far under the rest.
        // The dealt card and the drum are as loud as their peaks allow.
        {1, true, "music under every deal", DealTune, {-18, true}},
        {2, true, "title music", TitleTune, {-18, true}},
        {3, true, "opening of a match", MatchOpening, {-18, true}},
        {4, false, "lost match", LosingPhrase, {-18, true}},
        {6, false, "button click", Click, {-30, false}},
        {7, false, "chime", Chime, {-16, false}},
        {8, false, "coins", Coins, {-16, false}},
        {10, false, "card dealt", CardSnap, {-28, false}},
        {11, false, "hand drum", HandDrumStroke, {-20, false}},
        {12, false, "bell", Bell, {-16, false}},
        {13, false, "won match", Fanfare, {-18, true}},
    };
    return effects;
}

}  // namespace tsukimado::soundgen
