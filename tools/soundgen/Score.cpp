#include "tools/soundgen/Score.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace tsukimado::soundgen {

double Scale::Hz(int degree) const {
    const int n = static_cast<int>(steps.size());
    // Rounds down for negative degrees too, so index stays within 0 to n - 1: with five steps, -1
    // gives octave -1 and index 4, and -5 gives octave -1 and index 0.
    int octave = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    int index = degree - octave * n;
    return rootHz * std::pow(2.0, octave + steps[static_cast<std::size_t>(index)] / 12.0);
}

std::vector<Note> Phrase(const std::string& text, double velocity) {
    std::vector<Note> notes;
    std::istringstream in(text);
    std::string token;
    double beat = 0;
    while (in >> token) {
        Note note{beat, 0, {}, velocity, false};
        // Strips marks from the end, in any order, until another character turns up. Repeated ^
        // add up, while ! starts from the phrase's velocity and so does not.
        for (bool mark = true; mark && !token.empty();) {
            switch (token.back()) {
            case '!': note.velocity = std::min(1.0, velocity * 1.3); break;
            case '_': note.damped = true; break;
            case '^': note.press += 1; break;
            case '~': note.sway = true; break;
            default: mark = false; continue;
            }
            token.pop_back();
        }
        auto slash = token.find('/');
        std::string pitch = token.substr(0, slash);
        note.beats = slash == std::string::npos ? 1.0 : std::stod(token.substr(slash + 1));
        beat += note.beats;
        // A rest has already moved beat on, so it only leaves a gap.
        if (pitch == "r") continue;
        std::istringstream chord(pitch);
        std::string part;
        while (std::getline(chord, part, '+')) note.degrees.push_back(std::stoi(part));
        notes.push_back(note);
    }
    return notes;
}

Arranger::Arranger(Track& track, double secondsPerBeat, double lead, std::uint64_t seed)
    : track_(track), secondsPerBeat_(secondsPerBeat), lead_(lead), rng_(seed) {}

std::int64_t Arranger::At(double beat) const {
    return static_cast<std::int64_t>(std::llround((lead_ + beat * secondsPerBeat_) * kRate));
}

void Arranger::Play(const std::vector<Note>& notes, double beat, const Scale& scale, const StringVoice& voice,
                    float gain, double ring) {
    for (const Note& note : notes) {
        double length = note.beats * secondsPerBeat_ + (note.damped ? 0.0 : ring);
        // A player's hand is never exact: a few milliseconds of timing, a little of touch.
        double when = beat + note.beat + rng_.Jitter(0.005) / secondsPerBeat_;
        // A press comes after the pluck has spoken; a sway once the note has settled.
        Bend bend;
        bend.semitones = note.press;
        bend.at = note.press ? 0.35 * note.beats * secondsPerBeat_ : 0.3 * note.beats * secondsPerBeat_;
        bend.glide = 0.15;
        bend.vibrato = note.sway ? 0.2 : 0.0;
        for (std::size_t i = 0; i < note.degrees.size(); ++i) {
            double velocity = note.velocity * (1.0 + rng_.Jitter(0.06));
            Samples s = Pluck(voice, scale.Hz(note.degrees[i]), length, velocity, rng_, bend);
            // The strings of a chord start 18 ms apart in the order written, so the third comes 36
            // ms after the first.
            track_.Add(s, At(when) + static_cast<std::int64_t>(i * 0.018 * kRate), gain);
        }
    }
}

void Arranger::Drum(const std::string& pattern, double beat, double stepBeats, const DrumVoice& voice,
                    float gain) {
    Beat(pattern, beat, stepBeats, [&voice](double velocity, Rng& rng) { return Strike(voice, velocity, rng); },
         gain);
}

void Arranger::Beat(const std::string& pattern, double beat, double stepBeats, const Stroke& stroke, float gain) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c != 'X' && c != 'x') continue;
        double velocity = (c == 'X' ? 1.0 : 0.55) * (1.0 + rng_.Jitter(0.05));
        double when = beat + i * stepBeats + rng_.Jitter(0.003) / secondsPerBeat_;
        track_.Add(stroke(velocity, rng_), At(when), gain);
    }
}

void Arranger::Place(const Samples& sound, double beat, float gain) { track_.Add(sound, At(beat), gain); }

}  // namespace tsukimado::soundgen
