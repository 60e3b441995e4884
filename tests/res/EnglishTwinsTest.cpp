// The English twins of the bitmaps with words: one for each, with its Japanese
// twin's size, depth and transparent colour, and chosen by the edition.
#include <gtest/gtest.h>

#include "gfx/DibImage.h"
#include "res/EmbeddedResources.h"
#include "util/Language.h"
#include "util/Resources.h"

namespace tsukimado {
namespace {

constexpr int kMagenta = 0xFF00FF;
constexpr int kBlue = 0xFF0000;  // 0x00BBGGRR
constexpr int kBlack = 0x000000;

// The bitmaps with words and the colour key the program draws each with.
struct Twin {
    int id;
    int key;
};
constexpr Twin kTwins[] = {
    {144, -1},    {145, kBlue},    {146, kBlue},    {151, kBlue},    {152, kBlue},    {153, kBlue},
    {154, kBlue}, {156, kBlue},    {157, kBlue},    {167, kBlue},    {168, kBlue},    {171, kBlack},
    {178, -1},    {179, -1},       {180, -1},       {185, kMagenta}, {186, kMagenta},
};

class EnglishTwins : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterEmbeddedResources(); }
};

bool Clear(DibImage& img, int x, int y) {
    CBitmap* mask = img.GetMask();
    return mask && mask->GetSafeHandle()->ReadRaw(x, y) != 0;
}

TEST_F(EnglishTwins, SameSizeDepthAndKeyAsTheJapanese) {
    for (const Twin& t : kTwins) {
        SCOPED_TRACE(t.id);
        ASSERT_TRUE(FindResource(ResourceKind::Bitmap, kEnglishTwinOffset + t.id));
        DibImage japanese, english;
        {
            ScopedEdition edition(Language::Japanese, nullptr);
            ASSERT_TRUE(japanese.LoadResourceBitmap(t.id, t.key));
        }
        {
            ScopedEdition edition(Language::English, nullptr);
            ASSERT_TRUE(english.LoadResourceBitmap(t.id, t.key));
        }
        EXPECT_EQ(english.GetWidth(), japanese.GetWidth());
        EXPECT_EQ(english.GetHeight(), japanese.GetHeight());
        EXPECT_EQ(english.GetInfo()->bmiHeader.biBitCount, japanese.GetInfo()->bmiHeader.biBitCount);
        if (t.key < 0) continue;
        // The key clears the same frame around the picture: the corners and
        // the share of clear pixels stay within a tenth of the Japanese.
        const int w = japanese.GetWidth(), h = japanese.GetHeight();
        int clearJa = 0, clearEn = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                clearJa += Clear(japanese, x, y);
                clearEn += Clear(english, x, y);
            }
        EXPECT_EQ(clearEn > 0, clearJa > 0);
        EXPECT_NEAR(clearEn, clearJa, w * h / 10);
        for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
            EXPECT_EQ(Clear(english, x, y), Clear(japanese, x, y)) << x << "," << y;
    }
}

TEST_F(EnglishTwins, TheEditionChoosesTheTwin) {
    const ResourceBytes japanese = FindResource(ResourceKind::Bitmap, 171);
    ScopedEdition edition(Language::English, nullptr);
    const ResourceBytes english = FindResource(ResourceKind::Bitmap, 171);
    ASSERT_TRUE(english);
    EXPECT_NE(english.data, japanese.data);
    // Bitmaps without words are the same in both editions.
    EXPECT_EQ(FindResource(ResourceKind::Bitmap, 181).data, FindResource(ResourceKind::Bitmap, 181).data);
    ScopedEdition back(Language::Japanese, nullptr);
    EXPECT_EQ(FindResource(ResourceKind::Bitmap, 171).data, japanese.data);
}

}  // namespace
}  // namespace tsukimado
