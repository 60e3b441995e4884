// The title and the confirmation with the program's own art, saved as
// title.png and confirm.png beside the test for a look.
#include <gtest/gtest.h>

#include "tests/games/TitleSetup.h"
#include "board/testing/BoardHarness.h"

using namespace tsukimado;
using namespace tsukimado::testing;

struct TitleLook : ::testing::Test, TitleSetup {};

TEST_F(TitleLook, SavesTheTitleAndTheConfirmation) {
    NewYearPicturePending().store(true);
    BoardHarness h;
    h.player().Click(100, 1);
    h.Start(Title());
    ASSERT_TRUE(h.RunUntilWaits(1));
    EXPECT_TRUE(h.SaveWindowPng("title.png"));
    ASSERT_TRUE(h.RunUntilWaits(1));
    EXPECT_EQ(h.player().Waits().back().mask, 0xff000);
    EXPECT_TRUE(h.SaveWindowPng("confirm.png"));
    // What the window shows is the Surface.
    EXPECT_EQ(h.WindowPicture({0, 0, 640, 400}), h.SurfacePicture({0, 0, 640, 400}));
}
