#include "board/FocusStops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "script/BoardCommands.h"
#include "script/ButtonKinds.h"

namespace tsukimado {

namespace {

// Stops whose tops lie closer than this share a row.
constexpr int kRowTolerance = 16;

// A lettered button's entry: 32x32, its clickable area one pixel less.
constexpr int kRoundSpan = 31;
constexpr float kFaceRadius = 16.0f;  // round the drawn face, anti-aliased rim included

// The rings round rectangles, the first that fits: width and the gaps
// beside and above the stop. Five pixels beside it first: the title's names
// reach two or three pixels past their buttons.
struct RectRing {
    int width, gapX, gapY;
};
constexpr RectRing kRectRings[] = {{3, 5, 2}, {3, 2, 2}, {2, 1, 1}};

// The round ring's light and dark bands, from the button's centre, and an
// underline's rows under its line's clickable strip: two clear (a Latin
// line's descenders reach into them), two light, one dark.
constexpr float kRoundLightFrom = 16.5f, kRoundDarkFrom = 18.0f, kRoundDarkTo = 19.0f;
constexpr int kUnderlineGap = 2, kUnderlineLight = 2;

constexpr Rect kPlayArea{0, 0, kBoardWidth, kBoardHeight};

Rect Around(const ButtonRect& r) { return {r.left, r.top, r.right, r.bottom}; }

bool IsRound(const ButtonInfo& b) {
    return BlinkSlotOf(b.value) >= 0 && b.rect.right - b.rect.left == kRoundSpan &&
           b.rect.bottom - b.rect.top == kRoundSpan;
}

float DistanceToCentre(const Rect& r, int x, int y) {
    const float cx = (r.left + r.right + 1) / 2.0f, cy = (r.top + r.bottom + 1) / 2.0f;
    return std::hypot(x + 0.5f - cx, y + 0.5f - cy);
}

// Whether a part, grown by margin pixels, covers the pixel.
bool Covers(const FocusPart& part, int x, int y, int margin) {
    if (part.round) return DistanceToCentre(part.rect, x, y) < kFaceRadius + static_cast<float>(margin);
    const Rect& r = part.rect;
    return Rect{r.left - margin, r.top - margin, r.right + margin, r.bottom + margin}.Contains(x, y);
}

// A pixel the mark of one stop must leave alone: outside the play area, on
// a part of the stop itself, or on or next to a part of another stop.
class Obstacles {
public:
    Obstacles(const std::vector<FocusStop>& stops, std::size_t own) : stops_(stops), own_(own) {}
    bool At(int x, int y) const {
        if (!kPlayArea.Contains(x, y)) return true;
        for (std::size_t i = 0; i < stops_.size(); ++i)
            for (const FocusPart& p : stops_[i].parts)
                if (Covers(p, x, y, i == own_ ? 0 : kNeighbourMargin)) return true;
        return false;
    }

private:
    static constexpr int kNeighbourMargin = 1;
    const std::vector<FocusStop>& stops_;
    std::size_t own_;
};

// The four edges of a frame of the given width round box.
std::vector<Rect> Frame(const Rect& box, int width, int gapX, int gapY) {
    const Rect o{box.left - gapX - width, box.top - gapY - width, box.right + gapX + width, box.bottom + gapY + width};
    return {Rect{o.left, o.top, o.right, o.top + width}, Rect{o.left, o.bottom - width, o.right, o.bottom},
            Rect{o.left, o.top + width, o.left + width, o.bottom - width},
            Rect{o.right - width, o.top + width, o.right, o.bottom - width}};
}

bool Clear(const Obstacles& obstacles, const std::vector<Rect>& rects) {
    for (const Rect& r : rects)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (obstacles.At(x, y)) return false;
    return true;
}

// A pixel grid of light (1) and dark (2) over an area, turned into
// rectangles: runs of a row, stacked where rows repeat them.
class MarkGrid {
public:
    explicit MarkGrid(const Rect& area)
        : area_(area), cells_(static_cast<std::size_t>(area.Width()) * area.Height(), 0) {}
    void Set(int x, int y, std::uint8_t tone) {
        if (area_.Contains(x, y)) cells_[Index(x, y)] = tone;
    }
    void Clear(int x, int y) { Set(x, y, 0); }
    const Rect& Area() const { return area_; }
    FocusMark Pieces() const {
        FocusMark mark;
        std::vector<Rect> open;  // the runs of the row above, growing down
        std::vector<std::uint8_t> openTone;
        auto close = [&](std::size_t i) { (openTone[i] == 1 ? mark.light : mark.dark).push_back(open[i]); };
        for (int y = area_.top; y < area_.bottom; ++y) {
            std::vector<Rect> runs;
            std::vector<std::uint8_t> tones;
            for (int x = area_.left; x < area_.right;) {
                const std::uint8_t tone = cells_[Index(x, y)];
                int end = x + 1;
                while (end < area_.right && cells_[Index(end, y)] == tone) ++end;
                if (tone) {
                    runs.push_back({x, y, end, y + 1});
                    tones.push_back(tone);
                }
                x = end;
            }
            std::vector<Rect> next;
            std::vector<std::uint8_t> nextTone;
            std::vector<bool> continued(open.size(), false);
            for (std::size_t r = 0; r < runs.size(); ++r) {
                std::size_t i = 0;
                while (i < open.size() && !(open[i].left == runs[r].left && open[i].right == runs[r].right &&
                                            openTone[i] == tones[r] && !continued[i]))
                    ++i;
                if (i < open.size()) {
                    continued[i] = true;
                    next.push_back({open[i].left, open[i].top, open[i].right, y + 1});
                } else {
                    next.push_back(runs[r]);
                }
                nextTone.push_back(tones[r]);
            }
            for (std::size_t i = 0; i < open.size(); ++i)
                if (!continued[i]) close(i);
            open = std::move(next);
            openTone = std::move(nextTone);
        }
        for (std::size_t i = 0; i < open.size(); ++i) close(i);
        return mark;
    }

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y - area_.top) * area_.Width() + (x - area_.left);
    }
    Rect area_;
    std::vector<std::uint8_t> cells_;
};

// The parts of a round ring and of underlines that fit between the
// obstacles.
FocusMark FittedMark(const FocusStop& stop, const Obstacles& obstacles) {
    const int reach = static_cast<int>(std::ceil(kRoundDarkTo));
    Rect area = stop.box;
    area = Rect{area.left - reach, area.top - reach, area.right + reach, area.bottom + reach}.Intersect(kPlayArea);
    MarkGrid grid(area);
    for (const FocusPart& part : stop.parts) {
        if (part.round) {
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x) {
                    const float d = DistanceToCentre(part.rect, x, y);
                    if (d >= kRoundLightFrom && d < kRoundDarkTo) grid.Set(x, y, d < kRoundDarkFrom ? 1 : 2);
                }
        } else {
            const int top = part.rect.bottom + kUnderlineGap;
            for (int x = part.rect.left; x < part.rect.right; ++x) {
                for (int y = top; y < top + kUnderlineLight; ++y) grid.Set(x, y, 1);
                grid.Set(x, top + kUnderlineLight, 2);
            }
        }
    }
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (obstacles.At(x, y)) grid.Clear(x, y);
    return grid.Pieces();
}

FocusMark RectRingMark(const Rect& box, const RectRing& ring) {
    FocusMark mark;
    mark.light = Frame(box, ring.width, ring.gapX, ring.gapY);
    mark.dark = Frame(box, 1, ring.gapX + ring.width - 1, ring.gapY + ring.width - 1);
    return mark;
}

bool CoversThePlayArea(const Rect& box) {
    // The clickable area of a button of the whole play area is one pixel less.
    return box.left <= 0 && box.top <= 0 && box.right >= kBoardWidth - 1 && box.bottom >= kBoardHeight - 1;
}

}  // namespace

Rect FocusMark::Bounds() const {
    Rect r;
    for (const Rect& p : light) r = r.Union(p);
    for (const Rect& p : dark) r = r.Union(p);
    if (caption) r = r.Union(kPlayArea);
    return r;
}

std::vector<FocusStop> FocusStops(const ButtonTable& table, int mask) {
    std::vector<FocusStop> stops;
    if (mask == 0) return stops;
    for (int i = 0; i < ButtonTable::kSize; ++i) {
        const ButtonInfo b = table.Get(i);
        if (!(b.kind & mask) || b.rect.right <= b.rect.left || b.rect.bottom <= b.rect.top) continue;
        const FocusPart part{Around(b.rect), IsRound(b)};
        auto same = std::find_if(stops.begin(), stops.end(), [&](const FocusStop& s) { return s.value == b.value; });
        if (same != stops.end()) {
            same->box = same->box.Union(part.rect);
            same->parts.push_back(part);
        } else {
            stops.push_back({b.value, b.rect, part.rect, {part}});
        }
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const FocusStop& a, const FocusStop& b) { return a.box.top < b.box.top; });
    // Rows from the top, each row from the left.
    for (std::size_t row = 0; row < stops.size();) {
        std::size_t end = row + 1;
        while (end < stops.size() && stops[end].box.top - stops[row].box.top < kRowTolerance) ++end;
        std::stable_sort(stops.begin() + static_cast<std::ptrdiff_t>(row), stops.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const FocusStop& a, const FocusStop& b) { return a.box.left < b.box.left; });
        row = end;
    }
    return stops;
}

FocusMark MarkAround(const std::vector<FocusStop>& stops, std::size_t focused) {
    if (focused >= stops.size()) return {};
    const FocusStop& stop = stops[focused];
    if (CoversThePlayArea(stop.box)) {
        FocusMark mark;
        mark.caption = true;
        return mark;
    }
    const Obstacles obstacles(stops, focused);
    const bool round = std::any_of(stop.parts.begin(), stop.parts.end(), [](const FocusPart& p) { return p.round; });
    if (!round) {
        for (const RectRing& ring : kRectRings) {
            FocusMark mark = RectRingMark(stop.box, ring);
            if (Clear(obstacles, mark.light)) return mark;
        }
    }
    return FittedMark(stop, obstacles);
}

}  // namespace tsukimado
