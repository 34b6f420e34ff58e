#pragma once
// A UI widget that draws a string with the bundled font (or a given one) in its rectangle: aligned,
// wrapped at the rectangle's width or running over it, cut to whole lines that fit its height or running
// over it, optionally shrunk or grown to the best size that fits. Rich-text tags (<b>, <color=...>, ...) are
// dropped from what is drawn when supportRichText is on.
//
//   auto label = obj->AddComponent<Text>();
//   label->text = "Level 3";
//   label->fontSize = 32;
//   label->alignment = TextAnchor::MiddleCenter;
//   float w = label->preferredWidth();
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
public:
    Text();

    std::string text;
    std::shared_ptr<Font> font;  // none: the bundled font (its bold face for bold styles)
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool supportRichText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10, resizeTextMaxSize = 40;

    std::shared_ptr<Font> effectiveFont() const;
    // What is drawn: the text without rich-text tags (when supported).
    std::string displayText() const;
    // The size a best-fit text uses in a box of the given size (fontSize when not best fit).
    int FittedFontSize(float width, float height) const;
    // The text's own size at its font size, unwrapped width and wrapped (at the rectangle's width) height.
    float preferredWidth() const;
    float preferredHeight() const;

    static void Bind(ComponentBinder<Text>& b);
};

// The rich-text tags removed: <b>, </b>, <i>, </i>, <size=..>, </size>, <color=..>, </color>, <material=..>.
std::string StripRichText(const std::string& text);

}  // namespace engine
