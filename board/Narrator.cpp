#include "board/Narrator.h"

#include "board/KeyboardFocus.h"
#include "util/Language.h"

namespace tsukimado {

namespace {

constexpr std::string_view kFullWidthSpace = "\u3000";

// The key's name as it is spoken: the letter itself, or the digit.
std::string KeyName(char key) { return std::string(1, key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key); }

}  // namespace

std::string SpokenText(std::string_view message) {
    const std::string_view text = Tr(message);
    std::string out;
    bool space = false;
    for (std::size_t i = 0; i < text.size();) {
        const bool wide = text.substr(i).starts_with(kFullWidthSpace);
        if (wide || text[i] == ' ' || text[i] == '\n') {
            space = true;
            i += wide ? kFullWidthSpace.size() : 1;
            continue;
        }
        if (space && !out.empty()) out += ' ';
        space = false;
        out += text[i++];
    }
    return out;
}

std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

char KeyOfStop(const std::vector<FocusStop>& stops, std::size_t index) {
    if (index >= stops.size()) return 0;
    if (const char letter = BlinkLetterOf(stops[index].value)) return letter;
    return index < 9 ? static_cast<char>('1' + index) : 0;
}

void Narrator::SetSink(std::shared_ptr<SpeechSink> sink) {
    std::lock_guard<std::mutex> lock(mutex_);
    sink_ = std::move(sink);
}

void Narrator::SetEnabled(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (enabled_ && !on && sink_) sink_->Cancel();
    enabled_ = on;
}

bool Narrator::Enabled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return enabled_;
}

void Narrator::SpeakLocked(std::string_view text, bool cancelFirst) {
    if (!enabled_ || !sink_ || text.empty()) return;
    if (cancelFirst) sink_->Cancel();
    sink_->Speak(text);
}

void Narrator::Line(std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    prompt_playing_ = false;
    SpeakLocked(SpokenText(text), false);
}

void Narrator::Ask(std::string_view question) {
    std::lock_guard<std::mutex> lock(mutex_);
    asked_ = true;
    question_ = SpokenText(question);
    answers_.clear();
}

void Narrator::NameAnswer(int value, std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Answer& a : answers_) {
        if (a.value == value) {
            a.text = SpokenText(text);
            return;
        }
    }
    answers_.push_back({value, SpokenText(text)});
}

void Narrator::SetScoreboard(std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    scoreboard_ = text;
}

std::string Narrator::LabelOf(int value) const {
    for (const Answer& a : answers_)
        if (a.value == value) return a.text;
    return {};
}

std::string Narrator::PromptText(const std::vector<FocusStop>& stops) const {
    std::string text = question_;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const char key = KeyOfStop(stops, i);
        if (!key) continue;
        const std::string label = LabelOf(stops[i].value);
        std::string answer = KeyName(key);
        if (!label.empty()) answer += ", " + label;
        if (!text.empty()) text += i == 0 ? " " : "; ";
        text += answer;
    }
    return text;
}

bool Narrator::TakePromptDue() {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool due = asked_ && enabled_;
    asked_ = false;
    return due;
}

void Narrator::SpeakPrompt(const std::vector<FocusStop>& stops) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A prompt whose wait never came is not this wait's: none of its
    // answers is live here.
    bool named = false;
    for (const FocusStop& s : stops) named |= !LabelOf(s.value).empty();
    if (!named) return;
    last_prompt_ = PromptText(stops);
    SpeakLocked(last_prompt_, false);
    prompt_playing_ = true;
}

void Narrator::WaitEnded(bool answered) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (answered && prompt_playing_ && enabled_ && sink_) sink_->Cancel();
    if (answered) prompt_playing_ = false;
}

void Narrator::FocusMoved(int value, char key) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string text = key ? KeyName(key) : std::string();
    const std::string label = LabelOf(value);
    if (!label.empty()) text += (text.empty() ? "" : ", ") + label;
    prompt_playing_ = false;
    SpeakLocked(text, true);
}

std::string Narrator::LastPrompt() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return last_prompt_;
}

void Narrator::Read(std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    prompt_playing_ = false;
    SpeakLocked(SpokenText(text), true);
}

void Narrator::RepeatPrompt() {
    std::lock_guard<std::mutex> lock(mutex_);
    prompt_playing_ = false;
    SpeakLocked(last_prompt_, true);
}

void Narrator::RepeatScoreboard() {
    std::lock_guard<std::mutex> lock(mutex_);
    prompt_playing_ = false;
    SpeakLocked(scoreboard_, true);
}

}  // namespace tsukimado
