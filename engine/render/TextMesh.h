#pragma once
// Text drawn in the world (not on a canvas) with the bundled font. One font pixel is characterSize / 10
// world units; a fontSize of 0 means the font's default of 13 pixels. The anchor is the point of the text
// block that sits at the object's position; alignment lines the rows up inside the block.
//
//   auto label = obj->AddComponent<TextMesh>();
//   label->text = "x 3";
//   label->anchor = TextAnchor::MiddleCenter;
//   label->color = Color::yellow();
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextAnchor.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Renderer {
public:
    static constexpr int kDefaultFontSize = 13;

    std::string text;
    Color color = Color::white();
    int fontSize = 0;
    float characterSize = 1;
    float lineSpacing = 1;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    std::shared_ptr<Font> font;  // none: the bundled font

    int effectiveFontSize() const { return fontSize > 0 ? fontSize : kDefaultFontSize; }
    float unitsPerFontPixel() const { return characterSize * 0.1f; }
    std::shared_ptr<Font> effectiveFont() const { return font ? font : Font::Default(); }
    Bounds bounds() const override;

    static void Bind(ComponentBinder<TextMesh>& b);

protected:
    std::shared_ptr<Material> DefaultMaterial() const override;
};

}  // namespace engine
