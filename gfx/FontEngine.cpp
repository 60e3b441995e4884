#include "gfx/FontEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "gfx/GdiObjects.h"
#include "util/Language.h"
#include "util/Utf8.h"

namespace tsukimado {

namespace {

constexpr int kMonochromeMaxPixels = 12;

// One rasterised character. coverage holds width * rows bytes, top row first without padding, from
// 0 (clear) to 255 (solid). A glyph that fails to load keeps these zeros, so it draws nothing and
// does not move the pen.
struct Glyph {
    int left = 0;  // from the pen position
    int top = 0;   // above the baseline
    int width = 0;
    int rows = 0;
    int advance = 0;  // 26.6
    std::vector<std::uint8_t> coverage;
};

// An empty path means that no font was found. The index picks a face inside a collection file, so
// it is part of the ordering: two faces of one file are different keys.
struct FaceFile {
    std::string path;
    int index = 0;
    bool operator<(const FaceFile& o) const { return std::tie(path, index) < std::tie(o.path, o.index); }
};

// Everything FreeType is touched under this one lock: faces are shared by
// both drawing threads.
std::mutex& EngineMutex() {
    static std::mutex m;
    return m;
}

// Initialised once; a failure leaves null for the rest of the run, which OpenFace checks for.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) return static_cast<FT_Library>(nullptr);
        return l;
    }();
    return lib;
}

// Matches by substring, Mincho before Gothic, and a full-width or ASCII P anywhere selects the
// proportional variant: "Ｐゴシック" becomes IPAPGothic with serif false. Other names pass through
// unchanged, also with serif false.
std::string MappedFamily(std::string_view face, bool* serif) {
    std::string f(face);
    bool proportional = f.find("Ｐ") != std::string::npos || f.find("P") != std::string::npos;
    *serif = true;
    if (f.find("明朝") != std::string::npos || f.find("Mincho") != std::string::npos)
        return proportional ? "IPAPMincho" : "IPAMincho";
    if (f.find("ゴシック") != std::string::npos || f.find("Gothic") != std::string::npos) {
        *serif = false;
        return proportional ? "IPAPGothic" : "IPAGothic";
    }
    *serif = false;
    return f;
}

FaceFile MatchFace(std::string_view face) {
    FaceFile out;
    // Never finalised (FcFini): fontconfig is the whole process's, and
    // libraries beside ours (the Wayland decorations' text) may still hold
    // its caches at exit, which FcFini answers with an abort.
    if (!FcInit()) return out;
    bool serif = false;
    std::string family = MappedFamily(face, &serif);
    auto match = [&](const std::string& fam) {
        FcPattern* pat = FcPatternCreate();
        if (!pat) return false;
        if (!fam.empty()) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(fam.c_str()));
        FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(nullptr, pat, &result);
        bool ok = false;
        if (found) {
            FcChar8* file = nullptr;
            int index = 0;
            FcLangSet* langs = nullptr;
            bool japanese = FcPatternGetLangSet(found, FC_LANG, 0, &langs) == FcResultMatch &&
                            FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang;
            if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && japanese) {
                FcPatternGetInteger(found, FC_INDEX, 0, &index);
                out.path = reinterpret_cast<const char*>(file);
                out.index = index;
                ok = true;
            }
            FcPatternDestroy(found);
        }
        FcPatternDestroy(pat);
        return ok;
    };
    if (match(family)) return out;
    if (match(serif ? "serif" : "sans-serif")) return out;
    match("");
    return out;
}

// The English edition's Latin face for a Japanese face of the given class:
// the first of the families that is installed (fontconfig's substitutes
// for a missing family do not count).
FaceFile MatchLatinFace(bool serif) {
    // In order of preference; the condensed faces come first.
    static const char* const kSerif[] = {"DejaVu Serif Condensed", "DejaVu Serif", "Liberation Serif"};
    static const char* const kSans[] = {"DejaVu Sans Condensed", "DejaVu Sans", "Liberation Sans"};
    FaceFile out;
    if (!FcInit()) return out;
    for (const char* family : serif ? kSerif : kSans) {
        FcPattern* pat = FcPatternCreate();
        if (!pat) return out;
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcPatternAddInteger(pat, FC_WEIGHT, FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(nullptr, pat, &result);
        if (found) {
            FcChar8* file = nullptr;
            FcChar8* name = nullptr;
            int index = 0;
            bool same = false;
            // A font can list several family names, so each is compared until one equals the
            // requested family.
            for (int i = 0; !same && FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch; ++i)
                same = FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0;
            if (same && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(found, FC_INDEX, 0, &index);
                out.path = reinterpret_cast<const char*>(file);
                out.index = index;
            }
            FcPatternDestroy(found);
        }
        FcPatternDestroy(pat);
        if (!out.path.empty()) return out;
    }
    return out;
}

// Japanese faces of the Mincho and Gothic classes; the English edition sets
// its Latin letters in a Latin face of the same class.
bool JapaneseClass(std::string_view face, bool* serif) {
    // The test is on the mapped name, so a face that already begins with IPA passes as well.
    const std::string family = MappedFamily(face, serif);
    return family.rfind("IPA", 0) == 0;
}

// Both classes are looked up on the first call, whichever is asked for. A miss is remembered as an
// empty path.
const FaceFile& LatinFaceCached(bool serif) {
    static const FaceFile serifFace = MatchLatinFace(true);
    static const FaceFile sansFace = MatchLatinFace(false);
    return serif ? serifFace : sansFace;
}

// Faces stay open for the whole run, and FreeTypeFont relies on that because it keeps the bare
// FT_Face. A file that fails to open is stored as null and not tried again. Instances of different
// sizes share one face.
FT_Face OpenFace(const FaceFile& file) {
    static std::map<FaceFile, FT_Face> faces;
    auto it = faces.find(file);
    if (it != faces.end()) return it->second;
    FT_Face face = nullptr;
    if (!Library() || FT_New_Face(Library(), file.path.c_str(), file.index, &face) != 0) face = nullptr;
    faces.emplace(file, face);
    return face;
}

// The returned reference stays valid as the cache grows, since map nodes do not move. Names
// without a match are cached too, sparing another fontconfig search.
const FaceFile& ResolveCached(std::string_view name) {
    static std::map<std::string, FaceFile, std::less<>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    return cache.emplace(std::string(name), MatchFace(name)).first->second;
}

// Rounds to the nearest pixel with halves away from zero. Negative values are rounded by magnitude
// because a plain shift would round them down: 96 (1.5 pixels) gives 2 and -96 gives -2.
int Round26(long v) { return static_cast<int>(v >= 0 ? (v + 32) >> 6 : -((-v + 32) >> 6)); }

class FreeTypeFont final : public FontInstance {
public:
    // latin, when given, draws every character it has; the cell metrics stay
    // face's, so that lines fall where the Japanese edition's fall.
    FreeTypeFont(FT_Face face, FT_Face latin, int emPixels, bool bold, bool italic, bool underline, bool strike)
        : face_(face), latin_(latin), em_(emPixels), bold_(bold), italic_(italic), underline_(underline), strike_(strike) {
        // Get turns away faces with units_per_EM of 0, so this division is defined.
        const double scale = static_cast<double>(em_) / face_->units_per_EM;
        // FreeType gives the descender as a negative number, hence the changed signs; gapU is the
        // line height left over after ascent and descent.
        int ascU = face_->ascender, descU = -face_->descender, gapU = face_->height - face_->ascender + face_->descender;
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        // Version 0xFFFF is FreeType's mark for a missing OS/2 table. The Windows ascent and
        // descent are preferred when their sum is not zero.
        if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
            int hheaSpan = face_->ascender - face_->descender;
            ascU = os2->usWinAscent;
            descU = os2->usWinDescent;
            // The gap shrinks by as much as the Windows span exceeds the ascender-to-descender
            // span, and stops at 0. With height 1100 and span 1000, a Windows span of 1050 leaves
            // 50 and one of 1200 leaves 0.
            gapU = std::max(0, (face_->height - hheaSpan) - ((ascU + descU) - hheaSpan));
            strikePos_ = static_cast<int>(std::lround(os2->yStrikeoutPosition * scale));
            strikeSize_ = std::max(1, static_cast<int>(std::lround(os2->yStrikeoutSize * scale)));
        } else {
            strikePos_ = static_cast<int>(std::lround(em_ * 0.3));
            strikeSize_ = std::max(1, em_ / 14);
        }
        metrics_.ascent = static_cast<int>(std::lround(ascU * scale));
        metrics_.descent = static_cast<int>(std::lround(descU * scale));
        // Summed from the rounded parts rather than rounded on its own, so ascent + descent equals
        // height exactly.
        metrics_.height = metrics_.ascent + metrics_.descent;
        metrics_.internalLeading = std::max(0, metrics_.height - em_);
        metrics_.externalLeading = static_cast<int>(std::lround(gapU * scale));
        metrics_.aveCharWidth = std::max(1, (em_ + 1) / 2);
        // FreeType measures the underline upwards from the baseline; the sign is flipped to count
        // downwards, and the minimum of 1 keeps the bar below the baseline.
        underlinePos_ = static_cast<int>(std::lround(-face_->underline_position * scale));
        if (underlinePos_ < 1) underlinePos_ = 1;
        underlineSize_ = std::max(1, static_cast<int>(std::lround(face_->underline_thickness * scale)));
    }

    const TextMetrics& Metrics() const override { return metrics_; }
    int PixelHeight() const override { return em_; }
    bool Underline() const override { return underline_; }
    bool StrikeOut() const override { return strike_; }

    // Adds up advances in 26.6 and rounds once at the end, as DrawLine does for its pen, so
    // measured and drawn widths agree.
    int MeasureLine(std::string_view text, int tabWidth) const override {
        std::lock_guard<std::mutex> lock(EngineMutex());
        long pen = 0;
        for (std::size_t pos = 0; pos < text.size();) {
            char32_t cp = DecodeUtf8(text, pos);
            pen = Advance(pen, cp, tabWidth);
        }
        return Round26(pen);
    }

    Rect DrawLine(Bitmap& target, int x, int y, std::string_view text, COLORREF colour, const Rect& clip,
                  int tabWidth) const override {
        std::lock_guard<std::mutex> lock(EngineMutex());
        Rect area = clip.Intersect(target.Bounds());
        Rect touched;
        if (area.IsEmpty()) return touched;
        Blender blend(target, colour);
        const int baseline = y + metrics_.ascent;
        long pen = 0;
        for (std::size_t pos = 0; pos < text.size();) {
            char32_t cp = DecodeUtf8(text, pos);
            if (cp == '\t' || cp < 0x20) {
                pen = Advance(pen, cp, tabWidth);
                continue;
            }
            const Glyph& g = GlyphFor(cp);
            int gx = x + Round26(pen) + g.left;
            int gy = baseline - g.top;
            Rect box = Rect{gx, gy, gx + g.width, gy + g.rows}.Intersect(area);
            for (int row = box.top; row < box.bottom; ++row) {
                const std::uint8_t* cov = g.coverage.data() + static_cast<std::size_t>(row - gy) * g.width + (box.left - gx);
                blend.PutRow(row, box.left, box.right, cov);
            }
            touched = touched.Union(box);
            pen += g.advance;
        }
        int width = Round26(pen);
        if (underline_) touched = touched.Union(Bar(blend, area, x, baseline + underlinePos_, width, underlineSize_));
        if (strike_) touched = touched.Union(Bar(blend, area, x, baseline - strikePos_, width, strikeSize_));
        return touched;
    }

private:
    // Writes text pixels: blended on direct-colour targets, the nearest table
    // colour of the blend on palette targets.
    class Blender {
    public:
        Blender(Bitmap& t, COLORREF c) : t_(t), c_(c & 0xFFFFFF), raw_(t.RawFromColour(c)) {}
        // cov[i] covers pixel left + i of row y, for pixels [left, right). Direct-colour rows
        // take the same arithmetic as Put without its per-pixel lookups.
        void PutRow(int y, int left, int right, const std::uint8_t* cov) {
            const int bytes = t_.Bits() / 8;
            if (t_.Bits() != 24 && t_.Bits() != 32) {
                for (int x = left; x < right; ++x) Put(x, y, cov[x - left]);
                return;
            }
            std::uint8_t* p = t_.Row(y) + left * bytes;
            for (int i = 0; i < right - left; ++i, p += bytes) {
                const int a = cov[i];
                if (a == 0) continue;
                if (a == 255) {
                    p[0] = static_cast<std::uint8_t>(raw_);
                    p[1] = static_cast<std::uint8_t>(raw_ >> 8);
                    p[2] = static_cast<std::uint8_t>(raw_ >> 16);
                    if (bytes == 4) p[3] = 0;
                    continue;
                }
                p[0] = Mix(p[0], GetBValue(c_), a);
                p[1] = Mix(p[1], GetGValue(c_), a);
                p[2] = Mix(p[2], GetRValue(c_), a);
            }
        }

        void Put(int x, int y, int a) {
            if (a == 0) return;
            if (a == 255 || t_.Bits() == 1) {
                if (a >= 128) t_.WriteRaw(x, y, raw_);
                return;
            }
            if (t_.Bits() == 24 || t_.Bits() == 32) {
                std::uint8_t* p = t_.Row(y) + x * (t_.Bits() / 8);
                p[0] = Mix(p[0], GetBValue(c_), a);
                p[1] = Mix(p[1], GetGValue(c_), a);
                p[2] = Mix(p[2], GetRValue(c_), a);
                return;
            }
            COLORREF d = t_.ColourFromRaw(t_.ReadRaw(x, y));
            COLORREF m = Rgb(Mix(GetRValue(d), GetRValue(c_), a), Mix(GetGValue(d), GetGValue(c_), a),
                             Mix(GetBValue(d), GetBValue(c_), a));
            if (t_.Bits() == 16) {
                t_.WriteRaw(x, y, t_.RawFromColour(m));
                return;
            }
            auto it = nearest_.find(m);
            if (it == nearest_.end()) it = nearest_.emplace(m, t_.RawFromColour(m)).first;
            t_.WriteRaw(x, y, it->second);
        }

    private:
        // Coverage 0 keeps d and 255 gives exactly s. With d 200, s 0 and a 128 the step is -25600
        // / 255 = -100, giving 100.
        static std::uint8_t Mix(int d, int s, int a) { return static_cast<std::uint8_t>(d + (s - d) * a / 255); }
        Bitmap& t_;
        COLORREF c_;
        std::uint32_t raw_;
        std::unordered_map<COLORREF, std::uint32_t> nearest_;
    };

    static Rect Bar(Blender& blend, const Rect& area, int x, int top, int width, int size) {
        Rect bar = Rect{x, top, x + width, top + size}.Intersect(area);
        for (int row = bar.top; row < bar.bottom; ++row)
            for (int col = bar.left; col < bar.right; ++col) blend.Put(col, row, 255);
        return bar;
    }

    // A tab goes to the next stop strictly beyond the pen, counted from the start of the text:
    // with tabWidth 32 the step is 2048, so pen 100 goes to 2048 and pen 2048 to 4096. Without a
    // positive tabWidth a tab has no width, like the other control characters.
    long Advance(long pen, char32_t cp, int tabWidth) const {
        if (cp == '\t') {
            if (tabWidth > 0) {
                long step = static_cast<long>(tabWidth) * 64;
                return (pen / step + 1) * step;
            }
            return pen;
        }
        if (cp < 0x20) return pen;
        return pen + GlyphFor(cp).advance;
    }

    // Called under EngineMutex.
    const Glyph& GlyphFor(char32_t cp) const {
        // The code point alone is enough as key because size and style belong to the instance.
        // References stay valid when the map grows.
        auto it = glyphs_.find(cp);
        if (it != glyphs_.end()) return it->second;
        Glyph g;
        FT_Face face = face_;
        // Index 0 means the face lacks the character. The Latin face is asked first, then the main
        // one; if both lack it, the main face's missing-glyph shape is drawn.
        FT_UInt index = latin_ ? FT_Get_Char_Index(latin_, cp) : 0;
        if (index != 0)
            face = latin_;
        else
            index = FT_Get_Char_Index(face_, cp);
        // The face is shared with instances of other sizes, so the size has to be set again before
        // each load.
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em_));
        // Small sizes are drawn as hinted one-bit glyphs, as the faces'
        // bitmap strikes would draw them: anti-aliased, the strokes of a
        // 12-pixel kanji run together.
        const bool mono = em_ <= kMonochromeMaxPixels;
        // Embedded bitmaps are refused so that the slot holds an outline, which the slanting below
        // needs.
        const FT_Int32 load = (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL) | FT_LOAD_NO_BITMAP;
        if (FT_Load_Glyph(face, index, load) == 0) {
            FT_GlyphSlot slot = face->glyph;
            // Slant and weight change the outline, so they come after loading and before
            // rendering. The advance is read after emboldening because that widens it.
            if (italic_) FT_GlyphSlot_Oblique(slot);
            if (bold_) FT_GlyphSlot_Embolden(slot);
            g.advance = slot->advance.x;
            // If rendering fails the advance is still kept, so the character leaves a blank of its
            // own width.
            if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0) {
                const FT_Bitmap& bm = slot->bitmap;
                g.left = slot->bitmap_left;
                g.top = slot->bitmap_top;
                g.width = static_cast<int>(bm.width);
                g.rows = static_cast<int>(bm.rows);
                g.coverage.resize(static_cast<std::size_t>(g.width) * g.rows);
                for (int r = 0; r < g.rows; ++r) {
                    // Rows are stepped by pitch, which can differ from the width through padding
                    // or, in one-bit glyphs, through packing.
                    const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
                    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                        std::copy(src, src + g.width, g.coverage.begin() + static_cast<std::ptrdiff_t>(r) * g.width);
                    } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                        // Unpacks eight pixels per byte, highest bit first: column 10 is byte 1,
                        // mask 0x20. Set bits become 255, so DrawLine treats both kinds of glyph
                        // alike.
                        for (int c = 0; c < g.width; ++c)
                            g.coverage[static_cast<std::size_t>(r) * g.width + c] = (src[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
                    }
                }
            }
        }
        return glyphs_.emplace(cp, std::move(g)).first->second;
    }

    // Borrowed from OpenFace's cache and not freed here; latin_ is null when no Latin face is
    // used.
    FT_Face face_;
    FT_Face latin_;
    int em_;
    bool bold_, italic_, underline_, strike_;
    TextMetrics metrics_;
    int underlinePos_ = 1, underlineSize_ = 1, strikePos_ = 0, strikeSize_ = 1;
    mutable std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace

// The name is cut to 124 bytes before the lookup. The result is empty when no font matches.
std::string FontInstance::ResolveFaceFile(std::string_view faceName) {
    std::lock_guard<std::mutex> lock(EngineMutex());
    return ResolveCached(faceName.substr(0, std::min<std::size_t>(faceName.size(), 31 * 4))).path;
}

// Returns null when no font matches, the file cannot be opened or the face has no em units.
// Otherwise the instance is shared and also held by the cache, so it outlives its callers.
std::shared_ptr<FontInstance> FontInstance::Get(const LogFont& lf) {
    std::lock_guard<std::mutex> lock(EngineMutex());
    const FaceFile& file = ResolveCached(lf.faceName);
    if (file.path.empty()) return nullptr;
    FT_Face face = OpenFace(file);
    if (!face || face->units_per_EM == 0) return nullptr;

    // Height 0 keeps this default; a negative height is the em size itself.
    int em = 16;
    if (lf.height < 0) {
        em = -lf.height;
    } else if (lf.height > 0) {
        // a cell height: scale by the face's ascent + descent
        int span = face->ascender - face->descender;
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
            span = os2->usWinAscent + os2->usWinDescent;
        // A cell height of 24 with 1000 units per em and a span of 1200 gives an em of 20.
        em = span > 0 ? static_cast<int>(std::lround(static_cast<double>(lf.height) * face->units_per_EM / span)) : lf.height;
    }
    em = std::clamp(em, 1, 1000);
    bool bold = lf.weight >= 600;
    FaceFile latinFile;
    FT_Face latin = nullptr;
    bool serif = false;
    if (EnglishEdition() && JapaneseClass(lf.faceName, &serif)) {
        latinFile = LatinFaceCached(serif);
        if (!latinFile.path.empty()) latin = OpenFace(latinFile);
        // A Latin face that cannot be opened is dropped from the key too, so the key describes
        // what the instance really uses.
        if (!latin) latinFile = {};
    }
    using Key = std::tuple<FaceFile, FaceFile, int, bool, bool, bool, bool>;
    static std::map<Key, std::shared_ptr<FontInstance>> instances;
    // Holds every setting passed to the constructor; a new one that affects drawing must be added
    // here, or differing fonts would share an instance. It uses the final em, so different heights
    // that reach the same em share one.
    Key key{file, latinFile, em, bold, lf.italic, lf.underline, lf.strikeOut};
    auto it = instances.find(key);
    if (it != instances.end()) return it->second;
    auto inst = std::make_shared<FreeTypeFont>(face, latin, em, bold, lf.italic, lf.underline, lf.strikeOut);
    instances.emplace(key, inst);
    return inst;
}

}  // namespace tsukimado
