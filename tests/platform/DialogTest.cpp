// Modal dialogs and their controls, headless.
#include "platform/Dialog.h"
#include "tests/platform/PlatformTestSupport.h"

namespace tsukimado::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A dialog that builds its controls in OnInitDialog and writes down each command as "id/code"
// before CDialog acts on it. Tests steer it through on_init and end_at_init, because DoModal does
// not return until the dialog has ended.
class TestDialog : public CDialog {
public:
    std::vector<std::string> commands;
    bool end_at_init = false;
    std::function<void()> on_init;
    CButton ok, check;
    CStatic link;

protected:
    bool OnInitDialog() override {
        ok.Create(*this, IDOK, {100, 80, 160, 100}, "閉じる");
        check.Create(*this, 1014, {10, 80, 90, 100}, "今後このメッセージを表示しない。");
        check.SetKind(CButton::Kind::CheckBox);
        link.Create(*this, 1015, {10, 30, 150, 50}, "ホームページ");
        // kNotify is what makes the static text report a click as a command; the check box test
        // expects its "1015/0".
        link.SetStyle(CStatic::kNotify | CStatic::kNoWrap);
        // The hook runs after the controls are created, so it may set them up or post tasks that
        // click them.
        if (on_init) on_init();
        if (end_at_init) EndDialog(1);
        return true;
    }
    void OnCommand(int id, int code) override {
        commands.push_back(std::to_string(id) + "/" + std::to_string(code));
        CDialog::OnCommand(id, code);
    }
};

// Members are destroyed in reverse order, so the dialog goes before its owner, and the owner
// before the log it writes to. TearDown comes earlier still: the windows' destructors run after
// ShutdownPlatform.
class Dialogs : public HeadlessPlatform {
protected:
    void SetUp() override {
        HeadlessPlatform::SetUp();
        ASSERT_TRUE(owner.CreateTopLevel({0, 0, 400, 300}));
        owner.Show();
        ASSERT_TRUE(dialog.Create({50, 50, 220, 160}, &owner));
    }
    std::vector<std::string> log;
    RecordingWindow owner{"owner", &log};
    TestDialog dialog;
};

// EndDialog is called before the modal loop has begun, so its result must be kept for DoModal to
// return. The owner must not be left disabled either.
TEST_F(Dialogs, EndingDuringInitialisationNeverShowsTheDialog) {
    dialog.end_at_init = true;
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_TRUE(owner.IsEnabled());
}

TEST_F(Dialogs, ThePushButtonEndsItWithOk) {
    // The click is posted rather than made here, so that it arrives inside the modal loop, once
    // initialisation is over.
    dialog.on_init = [&] { dialog.PostTask([&] { headless::Click(dialog.ok, {5, 5}); }); };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_THAT(dialog.commands, ElementsAre("1/0"));
}

TEST_F(Dialogs, EscapeAndTheCloseRequestCancel) {
    dialog.on_init = [&] { dialog.PostTask([&] { headless::Key(dialog, kKeyEscape); }); };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The same dialog is run twice. The new hook takes effect because OnInitDialog runs again for
    // the second DoModal.
    dialog.on_init = [&] { dialog.PostTask([&] { headless::CloseRequest(dialog); }); };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(Dialogs, CheckBoxTogglesAndNotifiesOnEachClick) {
    dialog.on_init = [&] {
        dialog.PostTask([&] {
            headless::Click(dialog.check, {5, 5});
            headless::Click(dialog.check, {5, 5});
            headless::Click(dialog.check, {5, 5});
            headless::Click(dialog.link, {5, 5});
            headless::Key(dialog, kKeyReturn);
        });
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.check.GetCheck());
    // Three clicks take the box from off to on, off and on, with one entry each. Return ends the
    // dialog with IDOK but adds no "1/0", unlike a click on the OK button.
    EXPECT_THAT(dialog.commands, ElementsAre("1014/0", "1014/0", "1014/0", "1015/0"));
}

TEST_F(Dialogs, APressLeavingTheButtonBeforeTheReleaseIsNoClick) {
    dialog.on_init = [&] {
        dialog.PostTask([&] {
            headless::ButtonDown(dialog.ok, {5, 5});
            headless::MouseMove(dialog.ok, {-30, 5});
            headless::ButtonUp(dialog.ok, {-30, 5});  // captured: the button sees it, outside
            headless::Key(dialog, kKeyEscape);
        });
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Neither the abandoned press nor Escape may leave a command behind.
    EXPECT_THAT(dialog.commands, IsEmpty());
}

TEST_F(Dialogs, ControlsPaintTheirFaceAndTransparentOnesTheDialogs) {
    dialog.on_init = [&] {
        dialog.link.SetTextColor(Rgb(0, 0, 255));
        // 5 is neither IDOK nor IDCANCEL, so the result shows that this call ended the dialog.
        dialog.PostTask([&] { dialog.EndDialog(5); });
    };
    EXPECT_EQ(dialog.DoModal(), 5);
    EXPECT_EQ(dialog.link.FrontBufferPixel(0, 0), kDialogFace);  // background -1: the dialog's face
    EXPECT_EQ(dialog.FrontBufferPixel(5, kDialogCaptionHeight + 2), kDialogFace);
    EXPECT_NE(dialog.ok.FrontBufferPixel(30, 10), kDialogFace);  // the button face or its text
}

TEST_F(Dialogs, ItsCaptionDragsItAndItsCloseBoxCancels) {
    // The count runs on across tests, so it is compared with its value at the start.
    const int drags = headless::DragCount();
    dialog.on_init = [&] {
        dialog.PostTask([&] {
            headless::ButtonDown(dialog, {40, 10});
            // The pointer moves by 10,5 while the caption is held, which takes the left edge from
            // 50 to 60.
            headless::MouseMove(dialog, {50, 15});
            headless::ButtonUp(dialog, {50, 15});
            Rect box = dialog.CloseBoxRect();
            headless::Click(dialog, {box.left + 3, box.top + 3});
        });
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(headless::DragCount(), drags + 1);
    EXPECT_EQ(dialog.WindowRect().left, 60);
}

// A dialog with a close sequence of its own and no OK control (the main window).
class MainLikeDialog : public CDialog {
public:
    // Counts the passes through OnClose, to tell an Escape that takes this route from one that
    // ends the dialog directly.
    int closes = 0;

protected:
    void OnClose() override {
        ++closes;
        EndDialog(IDCANCEL);
    }
};

TEST_F(Dialogs, EscapeGoesThroughOnCloseAndReturnNeedsAnOkControl) {
    MainLikeDialog main;
    ASSERT_TRUE(main.Create({0, 0, 100, 100}, nullptr));
    main.PostTask([&] {
        headless::Key(main, kKeyReturn);  // no OK control: nothing
        // Posted from within the first task so that Escape is sent after Return. Had Return ended
        // the dialog, DoModal would not give IDCANCEL with exactly one close.
        main.PostTask([&] { headless::Key(main, kKeyEscape); });
    });
    EXPECT_EQ(main.DoModal(), IDCANCEL);
    EXPECT_EQ(main.closes, 1);
}

}  // namespace
}  // namespace tsukimado::test
