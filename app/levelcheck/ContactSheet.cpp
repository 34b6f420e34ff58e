/*
 * Turns the choices found by playing a level into one PNG, and does so for a batch of levels from
 * the command line. RunSheets resolves names and numbers against the build list, then hands each
 * level to MakeContactSheet, which has WalkLevel play it, DrawSheet paint the returned choice
 * points and WriteSurfacePng store the picture. DrawSheet measures the header text first, because
 * the surface needs its full height before anything is drawn, so measuring and drawing must agree
 * on sizes, widths and gaps. SheetResult is filled along the way and carries both the failure text
 * and the geometry back to the caller.
 */
#include "app/levelcheck/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "app/frontend/Offscreen.h"
#include "engine/render/Font.h"
#include "game/levellist/LevelList.h"

namespace fs = std::filesystem;

namespace levelcheck {

namespace {

// Colours are 0xAARRGGBB, the layout the surface's pixels are filled with and DrawText takes
// apart.
constexpr uint32_t kPaper = 0xFFF3F1EC, kInk = 0xFF212121, kMuted = 0xFF6D6D6D, kBar = 0xFF37474F,
                   kWhite = 0xFFFFFFFF, kFrameEdge = 0xFF9E9E9E;

uint32_t OutcomeColour(ChoiceOutcome o) {
    switch (o) {
        case ChoiceOutcome::Win:
            return 0xFF2E7D32;
        case ChoiceOutcome::Lose:
            return 0xFFC62828;
        case ChoiceOutcome::GoesOn:
            break;
    }
    // Stands after the switch so that a value outside the enum also gets a colour: LevelWalk casts
    // the game's winState to ChoiceOutcome unchecked.
    return 0xFF1565C0;
}

// Counts y down from the top row. The loop bounds are clamped to the surface, so a box partly
// outside is trimmed and one fully outside, or without area, draws nothing.
void FillRect(frontend::Surface& s, int left, int top, int width, int height, uint32_t argb) {
    for (int y = std::max(0, top); y < std::min(s.height, top + height); ++y)
        for (int x = std::max(0, left); x < std::min(s.width, left + width); ++x)
            s.pixels[static_cast<size_t>(y) * s.width + x] = argb;
}

void Blit(frontend::Surface& s, const frontend::Surface& img, int left, int top) {
    // The edge is a filled box one pixel larger on each side, which the image then covers except
    // for its rim: a 180 x 320 thumbnail gets a 182 x 322 box. It has to come before the pixels
    // are copied.
    FillRect(s, left - 1, top - 1, img.width + 2, img.height + 2, kFrameEdge);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (left + x >= 0 && left + x < s.width && top + y >= 0 && top + y < s.height)
                s.pixels[static_cast<size_t>(top + y) * s.width + left + x] =
                    img.pixels[static_cast<size_t>(y) * img.width + x];
}

// `text` laid out from the top-left of a box `boxWidth` wide (lines broken at spaces to fit).
engine::TextLayout LayOut(engine::Font& font, const std::string& text, int px, int boxWidth) {
    engine::TextLayoutSettings settings;
    settings.pixelSize = px;
    settings.boxWidth = static_cast<float>(boxWidth);
    // Practically unlimited, so only the width shapes the text and the resulting height can be
    // used as a measurement.
    settings.boxHeight = 1e6f;
    settings.alignment = engine::TextAnchor::UpperLeft;
    engine::TextLayout layout;
    font.Layout(text, settings, layout);
    return layout;
}

// Rounds up exactly as DrawText's return value does, so a header measured with this matches the
// header drawn later.
int TextHeight(engine::Font& font, const std::string& text, int px, int boxWidth) {
    return static_cast<int>(std::ceil(LayOut(font, text, px, boxWidth).height));
}

// Text in a box whose top-left corner is (left, top) pixels from the sheet's top-left; returns its height.
int DrawText(frontend::Surface& s, engine::Font& font, const std::string& text, int left, int top, int px,
             int boxWidth, uint32_t argb) {
    const engine::TextLayout layout = LayOut(font, text, px, boxWidth);
    // Only the red, green and blue bytes are used; text is drawn opaque whatever the top byte of
    // argb holds.
    const frontend::Tint tint = frontend::Tint::From(engine::Color(
        ((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f, 1.0f));
    const float topY = static_cast<float>(s.height - top);  // the raster's y runs up from the bottom row
    for (const engine::PlacedGlyph& g : layout.glyphs) {
        // g.x and g.y are offsets from the box's corner, g.y growing downwards. On a sheet 1000
        // high, a box at top 100 has topY 900, and a glyph with g.y 20 gets its baseline at row
        // 880.
        const int x = static_cast<int>(std::lround(left + g.x)) + g.glyph->left;
        const int baseline = static_cast<int>(std::lround(topY - g.y));
        frontend::DrawCoverage(s, frontend::ClipBox::Of(s), g.glyph->coverage.data(), g.glyph->width,
                               g.glyph->height, x, baseline + g.glyph->top - 1, tint);
    }
    return static_cast<int>(std::ceil(layout.height));
}

std::string Seconds(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", t);
    return buf;
}

// Drawing dereferences both pointers, so both must be set before DrawSheet is called; they may
// point to the same font.
struct Fonts {
    std::shared_ptr<engine::Font> regular, bold;
};

// The text sizes of the sheet, in pixels.
constexpr int kTitlePx = 26, kSummaryPx = 14, kQuestionPx = 17, kBarPx = 16, kCaptionPx = 19, kOutcomePx = 15,
              kNotePx = 13;

// Turns a zero-based point into the number shown, so point 0 reads "Q1". The header list and the
// bars share it, which keeps their numbering alike.
std::string Numbered(size_t point, const std::string& question) {
    return "Q" + std::to_string(point + 1) + "  " + question;
}

// One row: the caption, the outcome and notes on the left, the three frames with their times on the right.
void DrawRow(frontend::Surface& sheet, const Fonts& fonts, const ChoiceFrames& c, int top) {
    using L = SheetLayout;
    // The 14 pixels taken off keep wrapped text clear of the first frame: the text ends at 16 +
    // 216 = 232 and FrameLeft(0) is 246.
    const int labelWidth = L::kLabelWidth - 14;
    int y = top + L::kFrameLabelHeight;
    // The caption may wrap to several lines, so everything below it in the label column moves down
    // by its drawn height.
    y += DrawText(sheet, *fonts.bold, c.caption.empty() ? "(no caption)" : c.caption, L::kMargin, y,
                  kCaptionPx, labelWidth, kInk) +
         10;
    FillRect(sheet, L::kMargin, y, 110, 28, OutcomeColour(c.outcome));
    DrawText(sheet, *fonts.bold, OutcomeName(c.outcome), L::kMargin + 10, y + 6, kOutcomePx, 100, kWhite);
    y += 38;
    if (c.rewarded)
        y += DrawText(sheet, *fonts.regular, "rewarded: an advertisement plays first", L::kMargin, y, kNotePx,
                      labelWidth, kMuted) +
             6;
    DrawText(sheet, *fonts.regular, "key: " + c.key, L::kMargin, y, kNotePx, labelWidth, kMuted);
    // The order must match the targets in Session::Capture. Each frame needs a word here: a larger
    // kFramesPerRow would leave null entries, from which no std::string can be built.
    static constexpr const char* kWhen[L::kFramesPerRow] = {"start", "middle", "end"};
    for (int f = 0; f < L::kFramesPerRow; ++f) {
        DrawText(sheet, *fonts.regular, std::string(kWhen[f]) + "  " + Seconds(c.times[f]), L::FrameLeft(f),
                 top + 3, kNotePx, L::kThumbWidth, kMuted);
        Blit(sheet, c.thumbs[f], L::FrameLeft(f), top + L::kFrameLabelHeight);
    }
}

// The whole sheet: the title, a summary and the questions on top, then per choice point a bar with its
// question over its rows. Fills the result's geometry and rows.
frontend::Surface DrawSheet(const std::vector<ChoicePoint>& points, const Fonts& fonts,
                            const std::string& title, SheetResult& result) {
    using L = SheetLayout;
    const int inner = L::kWidth - 2 * L::kMargin;
    size_t choices = 0;
    for (const ChoicePoint& p : points) choices += p.choices.size();
    const std::string summary = std::to_string(points.size()) +
                                (points.size() == 1 ? " choice point, " : " choice points, ") +
                                std::to_string(choices) + (choices == 1 ? " choice" : " choices") +
                                "; frames at each choice's start, middle and end";
    // The spacings 6, 8 and 4, the pixel sizes and the width are repeated in the drawing pass
    // below; change them in both places.
    int header = L::kMargin + TextHeight(*fonts.bold, title, kTitlePx, inner) + 6 +
                 TextHeight(*fonts.regular, summary, kSummaryPx, inner) + 8;
    for (size_t i = 0; i < points.size(); ++i)
        header += TextHeight(*fonts.regular, Numbered(i, points[i].question), kQuestionPx, inner) + 4;
    header += L::kGap;
    // With 2 points holding 5 choices between them, the part under the header takes 2 * 34 + 5 *
    // 352 = 1828 pixels, plus the bottom margin.
    int height = header + L::kMargin;
    for (const ChoicePoint& p : points)
        height += L::kPointHeight + static_cast<int>(p.choices.size()) * L::kRowHeight;

    frontend::Surface sheet;
    sheet.Resize(L::kWidth, height);
    sheet.Clear(kPaper);
    int y = L::kMargin;
    y += DrawText(sheet, *fonts.bold, title, L::kMargin, y, kTitlePx, inner, kInk) + 6;
    y += DrawText(sheet, *fonts.regular, summary, L::kMargin, y, kSummaryPx, inner, kMuted) + 8;
    for (size_t i = 0; i < points.size(); ++i)
        y += DrawText(sheet, *fonts.regular, Numbered(i, points[i].question), L::kMargin, y, kQuestionPx,
                      inner, kInk) +
             4;
    // Moves on to the measured header end, which includes kGap below the last question, so the
    // reported height is exactly where the first bar is drawn.
    result.headerHeight = y = header;
    for (size_t i = 0; i < points.size(); ++i) {
        FillRect(sheet, 0, y, L::kWidth, L::kPointHeight - 6, kBar);
        DrawText(sheet, *fonts.bold, Numbered(i, points[i].question), L::kMargin, y + 6, kBarPx, inner,
                 kWhite);
        y += L::kPointHeight;
        for (const ChoiceFrames& c : points[i].choices) {
            DrawRow(sheet, fonts, c, y);
            // Records y before it advances, so top is the row's own upper edge, from which the
            // frame positions are derived.
            result.rows.push_back({static_cast<int>(i + 1), c.key, c.caption, c.rewarded, c.outcome, y});
            y += L::kRowHeight;
        }
    }
    for (const ChoicePoint& p : points) result.questions.push_back(p.question);
    result.width = sheet.width;
    result.height = sheet.height;
    return sheet;
}

}  // namespace

SheetResult MakeContactSheet(const std::string& assetsDir, const std::string& level, int buildIndex,
                             const std::string& pngFile) {
    SheetResult result;
    std::vector<ChoicePoint> points;
    std::string error;
    // The walk appends to result.errorLines directly, so lines the game logged reach the caller
    // even when the walk fails.
    if (!WalkLevel(assetsDir, buildIndex, {SheetLayout::kThumbWidth, SheetLayout::kThumbHeight}, points,
                   result.errorLines, error)) {
        result.error = level + ": " + error;
        return result;
    }
    // The bundled fonts the game draws with.
    Fonts fonts{engine::Font::LoadFile(assetsDir + "/fonts/DejaVuSans.ttf"),
                engine::Font::LoadFile(assetsDir + "/fonts/DejaVuSans-Bold.ttf")};
    if (!fonts.regular) {
        result.error = level + ": cannot read the font " + assetsDir + "/fonts/DejaVuSans.ttf";
        return result;
    }
    // Only the regular font is required; without the bold one the sheet is still made, in regular
    // type throughout.
    if (!fonts.bold) fonts.bold = fonts.regular;
    // The two escaped bytes are the UTF-8 form of a middle dot.
    const std::string title = "Level " + std::to_string(buildIndex) + "  \xC2\xB7  " + level;
    const frontend::Surface sheet = DrawSheet(points, fonts, title, result);
    std::string writeError;
    if (!frontend::WriteSurfacePng(sheet, pngFile, writeError)) {
        result.error = "cannot write " + pngFile + ": " + writeError;
        // A size of zero marks that no picture was stored; the rows and questions stay filled, so
        // callers go by error.
        result.width = result.height = 0;
    }
    return result;
}

int RunSheets(const std::string& assetsDir, bool all, const std::vector<std::string>& named,
              const std::string& outDir, std::ostream& out, std::ostream& err) {
    const game::LevelList list = game::LevelList::Read(assetsDir);
    if (!list.ok()) err << "levelcheck: " << list.Summary() << "\n";
    // Build indices: the game opens a level by its place in the build list.
    std::vector<std::pair<std::string, int>> levels;
    // Entry i - 1 of the list has build index i, since index 0 is the start-up scene that
    // Session::Open loads. Blank entries are skipped but still use up their index.
    if (all)
        for (int i = 1; i <= list.count(); ++i)
            if (!list.levels()[size_t(i - 1)].empty()) levels.emplace_back(list.levels()[size_t(i - 1)], i);
    for (const std::string& n : named) {
        int index = 0;
        if (!n.empty() && n.find_first_not_of("0123456789") == std::string::npos) {
            // More than six digits counts as no match, which keeps strtol well within range. "007"
            // gives 7, while "0000007" is refused.
            const long v = n.size() > 6 ? 0 : std::strtol(n.c_str(), nullptr, 10);
            if (v >= 1 && v <= list.count()) index = static_cast<int>(v);
        } else {
            const auto& l = list.levels();
            if (auto it = std::find(l.begin(), l.end(), n); it != l.end())
                index = static_cast<int>(it - l.begin()) + 1;
        }
        if (index == 0) {
            err << "levelcheck: no level '" << n << "' in the build list (" << assetsDir << "/"
                << game::LevelList::kFile << ")\n";
            // Returns while names are still being resolved, so one unknown name stops the run
            // before any level is played.
            return 2;
        }
        levels.emplace_back(list.levels()[size_t(index - 1)], index);
    }
    if (levels.empty()) {
        err << "levelcheck: no level to make a sheet of\n";
        return 2;
    }
    std::error_code ec;
    fs::create_directories(outDir, ec);
    // The folder's presence decides, not ec, which only supplies the reason for the message.
    if (!fs::is_directory(outDir)) {
        err << "levelcheck: cannot write to " << outDir << ": "
            << (ec ? ec.message() : std::string("not a folder")) << "\n";
        return 1;
    }
    int failed = 0;
    for (const auto& [level, index] : levels) {
        const std::string file = (fs::path(outDir) / (fs::path(level).filename().string() + ".png")).string();
        const SheetResult r = MakeContactSheet(assetsDir, level, index, file);
        // Each choice may replay the level in a fresh game and log the same error again; the set
        // prints each distinct line once, in sorted rather than logged order.
        for (const std::string& line : std::set<std::string>(r.errorLines.begin(), r.errorLines.end()))
            err << "levelcheck: " << level << ": the game logged an error: " << line << "\n";
        if (!r.error.empty()) {
            err << "levelcheck: " << r.error << "\n";
            ++failed;
            // A failed level doesn't stop the others; it only makes the final status 1.
            continue;
        }
        // Adding 1023 rounds the size up to whole kilobytes: 1025 bytes shows as 2 KB.
        out << file << ": " << r.rows.size() << " choices at " << r.questions.size() << " choice points, "
            << r.width << " x " << r.height << ", " << (fs::file_size(file, ec) + 1023) / 1024 << " KB\n";
    }
    return failed ? 1 : 0;
}

}  // namespace levelcheck
