#pragma once
// What the Board says aloud while speech is on: the lines the scripts hand
// it, each prompt of the human once its wait starts (the question, then
// every live answer with the key that presses it), the item under the focus
// ring when it moves, and on request the last prompt again or the
// scoreboard. Texts arrive as the screen shows them (catalogue keys or
// their translations) and are spoken translated, with the padding that
// lines them up on the screen left out.
//
// Lines queue behind each other. What a newer line makes out of date is
// cancelled first: a prompt still being read when its wait is answered, a
// focus item when the ring moves on, whatever plays when S or R is pressed.
//
// GameThread hands the lines and starts the waits; the window thread moves
// the focus and asks for repeats.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "util/SpeechSink.h"

namespace tsukimado {

struct FocusStop;

class Narrator {
public:
    // The sink to speak to (null: none); speech stays off until enabled.
    void SetSink(std::shared_ptr<SpeechSink> sink);
    void SetEnabled(bool on);
    bool Enabled() const;

    // --- GameThread: what the scripts say ----------------------------------
    void Line(std::string_view text);
    // The next wait is a prompt of the human, with this question (may be
    // empty); the answers named so far are forgotten.
    void Ask(std::string_view question);
    // What the button of value says (an answer, a menu entry, a card).
    void NameAnswer(int value, std::string_view text);
    void SetScoreboard(std::string_view text);
    // A wait began: a prompt asked for is spoken now, with the live stops
    // that stops() gives (asked for only then).
    template <class Stops>
    void WaitStarted(Stops stops) {
        if (TakePromptDue()) SpeakPrompt(stops());
    }
    // A wait ended; answered, a prompt still being read is out of date.
    void WaitEnded(bool answered);

    // --- window thread -------------------------------------------------------
    // The ring moved to the stop of value, pressed by key.
    void FocusMoved(int value, char key);
    void RepeatPrompt();
    // A text read at once, cutting short whatever plays (a guide page).
    void Read(std::string_view text);
    void RepeatScoreboard();

    // The last prompt spoken (what R repeats).
    std::string LastPrompt() const;

private:
    struct Answer {
        int value;
        std::string text;
    };
    // The prompt's words for these stops.
    std::string PromptText(const std::vector<FocusStop>& stops) const;
    bool TakePromptDue();
    void SpeakPrompt(const std::vector<FocusStop>& stops);
    void SpeakLocked(std::string_view text, bool cancelFirst);
    std::string LabelOf(int value) const;

    mutable std::mutex mutex_;
    std::shared_ptr<SpeechSink> sink_;
    bool enabled_ = false;
    bool asked_ = false;
    std::string question_;
    std::vector<Answer> answers_;
    std::string last_prompt_;
    std::string scoreboard_;
    bool prompt_playing_ = false;  // the last line sent was a prompt
};

// A text as it is spoken: translated, runs of spaces (full-width ones and
// line breaks too) folded into one and none at either end.
std::string SpokenText(std::string_view text);

// Lines of a box (a hint, the coach's word) as one text to speak.
std::string JoinedLines(const std::vector<std::string>& lines);

// The key that presses a stop: its letter for a lettered blinking button,
// else its number in reading order ('1' + index), 0 past nine.
char KeyOfStop(const std::vector<FocusStop>& stops, std::size_t index);

}  // namespace tsukimado
