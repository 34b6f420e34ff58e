#pragma once
// Shows the sprite named by its key, from the current language's atlas, in the image widget on the same
// object.
//
//   scene data: {"type": "Image"}, {"type": "LocalImage", "fields": {"localizationKey": "flag"}}
//
// When the atlas has no such sprite (or there is no atlas) the image is left without sprite and draws as a
// plain rectangle of its colour. An object without an image widget writes "image <key>" to the log when it
// refreshes and changes nothing.
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "l10n/LocalBase.h"

namespace OrbKit {

class LocalImage : public LocalBase {
public:
    void Awake() override;
    void UpdateLocale() override;

    const engine::Ref<engine::Image>& image() const { return _image; }
    static void Bind(engine::ComponentBinder<LocalImage>& b);

private:
    engine::Ref<engine::Image> _image;
};

}  // namespace OrbKit
