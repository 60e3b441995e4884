// The window's scale from the display's usable area and --scale.
#include <gtest/gtest.h>

#include "app/WindowScale.h"

namespace tsukimado {
namespace {

TEST(WindowScale, LargestWholeScaleInNineTenthsOfTheUsableArea) {
    struct Case {
        Size usable;
        int requested;  // 0: no --scale
        int scale;
        bool reduced;
    } cases[] = {
        {{640, 480}, 0, 1, false},   // smaller than the window itself: still 1
        {{800, 600}, 0, 1, false},
        {{1024, 768}, 0, 1, false},
        {{1280, 1024}, 0, 1, false},
        {{1366, 768}, 0, 1, false},
        {{1920, 1080}, 0, 2, false},
        {{1920, 1040}, 0, 2, false},  // a panel taken off
        {{2560, 1440}, 0, 3, false},
        {{3840, 2160}, 0, 4, false},
        {{5120, 2880}, 0, 6, false},
        {{7680, 4320}, 0, 8, false},  // 9 would fit: the largest scale there is
        // The bounds: 2 x 426 = 852 is 90 % of 946.7.
        {{2000, 947}, 0, 2, false},
        {{2000, 946}, 0, 1, false},
        {{1432, 2000}, 0, 2, false},
        {{1431, 2000}, 0, 1, false},
        // --scale is kept when it fits, reduced to the largest fit otherwise.
        {{1280, 1024}, 1, 1, false},
        {{1280, 1024}, 4, 1, true},
        {{640, 480}, 2, 1, true},
        {{1920, 1080}, 2, 2, false},
        {{1920, 1080}, 3, 2, true},
        {{3840, 2160}, 2, 2, false},
        {{3840, 2160}, 5, 4, true},
        {{7680, 4320}, 8, 8, false},
        // A display that cannot be read leaves the request as it is.
        {{0, 0}, 0, 1, false},
        {{0, 0}, 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.usable.cx) + "x" + std::to_string(c.usable.cy) + " --scale " +
                     std::to_string(c.requested));
        const ScaleChoice choice = ChooseWindowScale({644, 426}, c.usable, c.requested);
        EXPECT_EQ(choice.scale, c.scale);
        EXPECT_EQ(choice.reduced, c.reduced);
    }
}

}  // namespace
}  // namespace tsukimado
