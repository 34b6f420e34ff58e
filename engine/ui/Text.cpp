/*
 * Decides which font and which characters a label uses, and measures them with Font::Layout for
 * the best-fit and preferred sizes. Each measurement takes its string from displayText and its
 * font from effectiveFont, so stripped tags take up no room. Nothing is cached: each call lays the
 * text out again, and a best fit does so several times.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/ComponentBinder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Text::Text() {
    // Dark grey, 50 of 255 in each channel.
    color = Color(0.1960784f, 0.1960784f, 0.1960784f, 1);
}

std::shared_ptr<Font> Text::effectiveFont() const {
    // An explicit font wins whatever the style. Italic alone gets the regular face, and
    // BoldAndItalic the bold one.
    if (font) return font;
    if (fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic) return Font::DefaultBold();
    return Font::Default();
}

// Drops a tag when the name before '=' or '>' is exactly one in the list, so
// "<color=red>Hi</color>" gives "Hi". Tags are not paired: a lone "</b>" goes too. Names are
// case-sensitive, and an unknown tag such as "<B>" stays as text, as does a '<' that is never
// closed.
std::string StripRichText(const std::string& s) {
    static const char* tags[] = {"b", "i", "size", "color", "material", "quad"};
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<') {
            size_t close = s.find('>', i);
            if (close != std::string::npos) {
                std::string_view inner(s.data() + i + 1, close - i - 1);
                if (!inner.empty() && inner.front() == '/') inner.remove_prefix(1);
                size_t nameEnd = inner.find('=');
                std::string_view name = inner.substr(0, nameEnd);
                bool known = false;
                for (const char* t : tags) known = known || name == t;
                if (known) {
                    // Jumps to the '>', and the loop's own increment steps past it.
                    i = close;
                    continue;
                }
            }
        }
        out += s[i];
    }
    return out;
}

std::string Text::displayText() const {
    return supportRichText ? StripRichText(text) : text;
}

int Text::FittedFontSize(float width, float height) const {
    if (!resizeTextForBestFit) return fontSize;
    auto f = effectiveFont();
    if (!f) return fontSize;
    std::string shown = displayText();
    // Keeps the range valid: sizes start at 1, and a maximum below the minimum is raised to it.
    int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
    TextLayoutSettings s;
    s.boxWidth = width;
    s.boxHeight = height;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.lineSpacing = lineSpacing;
    TextLayout layout;
    // The largest size whose text fits the box, by bisection (fitting shrinks as the size grows).
    while (lo < hi) {
        // Rounds up so that lo = mid always makes progress: with lo 10 and hi 11, rounding down
        // would give 10 forever. From 10..40 with 22 as the largest fitting size, it tries 25, 17,
        // 21, 23 and 22.
        int mid = (lo + hi + 1) / 2;
        s.pixelSize = mid;
        f->Layout(shown, s, layout);
        // The 0.01 absorbs float rounding. Wrapped text is judged by height here and by its single
        // words below.
        bool fits = layout.height <= height + 0.01f && (s.wrap ? true : layout.width <= width + 0.01f);
        if (s.wrap && fits) {
            // A wrapped word wider than the box does not fit either.
            TextLayoutSettings one = s;
            one.wrap = false;
            TextLayout unwrapped;
            // Measures each run between spaces and line breaks on its own, unwrapped.
            for (size_t start = 0; start < shown.size();) {
                size_t end = shown.find_first_of(" \n", start);
                if (end == std::string::npos) end = shown.size();
                f->Layout(std::string_view(shown).substr(start, end - start), one, unwrapped);
                if (unwrapped.width > width + 0.01f) fits = false;
                start = end + 1;
            }
        }
        if (fits)
            lo = mid;
        else
            hi = mid - 1;
    }
    // The minimum comes back even if it does not fit, as no smaller size is tried.
    return lo;
}

float Text::preferredWidth() const {
    auto f = effectiveFont();
    if (!f) return 0;
    TextLayoutSettings s;
    // Uses fontSize even when best fit is on.
    s.pixelSize = fontSize;
    s.wrap = false;
    s.lineSpacing = lineSpacing;
    TextLayout layout;
    f->Layout(displayText(), s, layout);
    return layout.width;
}

float Text::preferredHeight() const {
    auto f = effectiveFont();
    if (!f) return 0;
    TextLayoutSettings s;
    s.pixelSize = fontSize;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    // The result depends on the rectangle's current width, so the width must be settled before the
    // height is asked for.
    if (RectTransform* rt = rectTransform()) s.boxWidth = rt->rect().width;
    s.lineSpacing = lineSpacing;
    TextLayout layout;
    f->Layout(displayText(), s, layout);
    return layout.height;
}

void Text::Bind(ComponentBinder<Text>& b) {
    b.Base<Graphic>();
    b.Field("text", &Text::text);
    b.Field("font", &Text::font);
    b.Field("fontSize", &Text::fontSize);
    b.Field("fontStyle", &Text::fontStyle);
    b.Field("alignment", &Text::alignment);
    b.Field("horizontalOverflow", &Text::horizontalOverflow);
    b.Field("verticalOverflow", &Text::verticalOverflow);
    b.Field("lineSpacing", &Text::lineSpacing);
    b.Field("supportRichText", &Text::supportRichText);
    b.Field("resizeTextForBestFit", &Text::resizeTextForBestFit);
    b.Field("resizeTextMinSize", &Text::resizeTextMinSize);
    b.Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

}  // namespace engine
