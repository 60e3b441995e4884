// Writing music down: scales, phrases in a compact text form, and placing
// their notes and drum patterns on a track.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace tsukimado::soundgen {

// A pentatonic scale: degree 0 is the root, each five degrees an octave.
struct Scale {
    double rootHz;
    std::vector<int> steps;  // semitones above the root within one octave
    double Hz(int degree) const;
};

struct Note {
    double beat;      // start, in beats from the phrase start
    double beats;     // written length
    std::vector<int> degrees;  // several for a chord, plucked as a quick strum
    double velocity;
    bool damped;      // stopped at its written length instead of ringing on
    int press = 0;    // semitones the string is pressed up while it sounds
    bool sway = false; // a gentle vibrato on the held note
};

// Tokens separated by spaces: "deg/len", "deg+deg/len" for a chord, "r/len"
// for a rest. Trailing marks: "!" accents the note, "_" damps it, "^" presses
// the string up a half step as it sounds, "~" sways it.
std::vector<Note> Phrase(const std::string& text, double velocity);

class Arranger {
public:
    // `lead` puts everything that much later (a loop's notes ring on round the seam all the same).
    Arranger(Track& track, double secondsPerBeat, double lead, std::uint64_t seed);

    // Plucks the phrase's notes starting at `beat`; undamped notes ring for `ring` seconds past their length.
    void Play(const std::vector<Note>& notes, double beat, const Scale& scale, const StringVoice& voice,
              float gain, double ring);
    // One character per step of `stepBeats`: 'X' loud, 'x' soft, anything else a rest.
    void Drum(const std::string& pattern, double beat, double stepBeats, const DrumVoice& voice, float gain);
    // The same for any struck sound, made afresh for each stroke at its velocity.
    using Stroke = std::function<Samples(double velocity, Rng& rng)>;
    void Beat(const std::string& pattern, double beat, double stepBeats, const Stroke& stroke, float gain);
    // Places a ready sound at `beat`.
    void Place(const Samples& sound, double beat, float gain);

    Rng& Random() { return rng_; }
    std::int64_t At(double beat) const;

private:
    Track& track_;
    double secondsPerBeat_;
    double lead_;
    Rng rng_;
};

}  // namespace tsukimado::soundgen
