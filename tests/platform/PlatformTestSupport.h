#pragma once
// Shared pieces of the platform tests: a headless window system on a
// virtual clock, and a window that writes down every handler call.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Headless.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "util/Clock.h"

namespace tsukimado::test {

class HeadlessPlatform : public ::testing::Test {
protected:
    void StartPlatform(int scale) { StartPlatform(PlatformOptions{PlatformBackend::Headless, scale}); }
    void StartPlatform(const PlatformOptions& options) {
        SetCurrentClock(&clock_);
        ASSERT_TRUE(InitPlatform(options));
    }
    void SetUp() override { StartPlatform(1); }
    void TearDown() override {
        ShutdownPlatform();
        SetCurrentClock(nullptr);
    }
    // Handles everything queued so far.
    static void Pump() {
        for (int i = 0; i < 10 && PumpEvents(0); ++i) {
        }
    }
    VirtualClock clock_;
};

// At("LDown", {5, 7}) gives "LDown 5,7", which Note turns into "top:LDown 5,7" for a window named
// "top".
inline std::string At(const char* what, Point p) {
    return std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y);
}

class RecordingWindow : public Window {
public:
    explicit RecordingWindow(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}

    std::function<int(Point)> hit_test;            // screen → code; default when empty
    std::function<bool(Window&, int)> set_cursor;  // default false
    std::function<bool(const MouseMessage&)> pre_translate;
    std::vector<Rect> painted;
    int system_menu_opened = 0;
    Point system_menu_at;

    void Note(const std::string& s) { log_->push_back(name_ + ":" + s); }

protected:
    void OnPaint(CDC&, const Rect& invalid) override {
        painted.push_back(invalid);
        Note("Paint");
    }
    void OnLButtonDown(Point p) override { Note(At("LDown", p)); }
    void OnLButtonUp(Point p) override { Note(At("LUp", p)); }
    void OnRButtonDown(Point p) override { Note(At("RDown", p)); }
    void OnRButtonUp(Point p) override { Note(At("RUp", p)); }
    void OnMouseMove(Point p) override { Note(At("Move", p)); }
    void OnTimer(int id) override { Note("Timer " + std::to_string(id)); }
    int OnNcHitTest(Point screen) override { return hit_test ? hit_test(screen) : Window::OnNcHitTest(screen); }
    bool OnSetCursor(Window& under, int hit) override {
        Note("SetCursor " + std::to_string(hit));
        return set_cursor ? set_cursor(under, hit) : false;
    }
    void OnNcActivate(bool active) override { Note(active ? "Activate" : "Deactivate"); }
    void OnClose() override {
        Note("Close");
        Window::OnClose();
    }
    void OnSysCommand(int command, std::intptr_t lparam) override {
        Note("SysCommand " + std::to_string(command) + " " + std::to_string(lparam));
        Window::OnSysCommand(command, lparam);
    }
    void OnSystemMenu(Point screen) override {
        ++system_menu_opened;
        system_menu_at = screen;
        Note("SystemMenu");
    }
    void OnKeyDown(int key, int) override { Note("Key " + std::to_string(key)); }
    void OnMessage(int message, std::intptr_t wparam, std::intptr_t lparam) override {
        Note("Message " + std::to_string(message) + " " + std::to_string(wparam) + " " + std::to_string(lparam));
    }
    bool PreTranslateMouse(const MouseMessage& m) override { return pre_translate ? pre_translate(m) : false; }

private:
    std::string name_;
    std::vector<std::string>* log_;
};

// Log entries that start with prefix (e.g. "top:L" for the left-button calls of "top").
inline std::vector<std::string> Filter(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& s : log) {
        // rfind with position 0 can match at the very start and nowhere else, so "top:L" finds
        // "top:LUp 1,2" but not "desktop:LUp 1,2".
        if (s.rfind(prefix, 0) == 0) out.push_back(s);
    }
    return out;
}

}  // namespace tsukimado::test
