#pragma once
// The rules guide: a second window the size of the main window, with its
// own caption bar, that shows the pages of the guide's chapters. The player
// turns pages with the blinking page arrows, opens chapters with the four
// tabs and text links, and moves through the visited pages with the back
// and forward buttons. Closing only hides it.
#include <functional>
#include <memory>
#include <string>

#include "gfx/DibImage.h"
#include "guide/GuideHistory.h"
#include "guide/GuideLinks.h"
#include "guide/GuidePageComposer.h"
#include "platform/Window.h"

namespace tsukimado {

class Cursor;

constexpr int kGuideWidth = 644;
constexpr int kGuideHeight = 426;
constexpr int kGuideBlinkTimer = 100;
constexpr int kGuideBlinkMs = 500;

// Window coordinates.
constexpr Rect kGuidePreviousArrow{374, 35, 385, 71};
constexpr Rect kGuideNextArrow{532, 35, 543, 71};
constexpr Rect kGuideTabs[4] = {{561, 27, 572, 75}, {577, 27, 588, 75}, {593, 27, 604, 75}, {609, 27, 620, 75}};

class GuideWindow : public Window {
public:
    GuideWindow();
    ~GuideWindow() override;

    // Hidden, at the owner's client origin so that it covers the owner.
    bool Create(Window* owner);
    // Releases the page image, then the window.
    void Destroy();

    // A chapter (10, 11, 20, 30, 40) at a page, or kGuideBack / kGuideForward;
    // composes the page and shows the window in front.
    void Navigate(int chapterOrCommand, int page);
    // The help button: the chapter of the game being played.
    // Over the owner wherever it has been moved since, at that chapter.
    void Open(int gameMode, int subPage);

    int Chapter() const { return chapter_; }
    int Page() const { return page_; }
    int PageCount() const { return page_count_; }
    // The chapter and page shown, under the help button's names.
    int Mode() const { return chapter_; }
    int SubPage() const { return page_; }
    const GuideHistory& History() const { return history_; }
    const GuideLinks& Links() const { return links_; }
    GuideArrows Arrows() const { return arrows_; }
    int BlinkCount() const { return blink_; }
    DibImage& PageImage() { return page_image_; }
    // Hears the text of each page shown (null: nobody).
    void SetPageReader(std::function<void(const std::string&)> reader) { page_reader_ = std::move(reader); }

protected:
    void OnPaint(CDC& dc, const Rect& invalid) override;
    void OnLButtonDown(Point client) override;
    void OnTimer(int id) override;
    int OnNcHitTest(Point screen) override;
    bool OnSetCursor(Window& under, int hitCode) override;
    void OnNcActivate(bool active) override;
    // Arrows turn the pages, Backspace goes back in the history, Escape closes.
    void OnKeyDown(int key, int modifiers) override;

private:
    void TurnPage(int step);  // as the page arrow, when it shows
    void PlaceOverOwner();
    void Initialise();
    void Compose();
    void ShowInFront();
    void InvalidatePage();
    bool OverHotSpot(Point client) const;
    void DropHandCursor();
    DibImage& ArrowImage(int index);  // next, next blank, previous, previous blank

    DibImage page_image_;
    GuidePageComposer composer_;
    int chapter_ = 0;
    int page_ = 0;
    int page_count_ = 0;
    GuideArrows arrows_;
    int blink_ = 0;
    GuideHistory history_;
    GuideLinks links_;
    bool active_ = true;
    const Cursor* hand_ = nullptr;
    std::unique_ptr<Cursor> own_hand_;
    DibImage arrow_images_[4];
    std::function<void(const std::string&)> page_reader_;
};

}  // namespace tsukimado
