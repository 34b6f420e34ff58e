/*
 * Gives the timeline a getter and a setter for each drawable type, so its colour and text tracks
 * can read and change values without knowing the types. The handlers keep no state; each works on
 * the component it is handed.
 */
#include "app/crossroads/DrawTargets.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/timeline/TimelineTargets.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace crossroads {

using namespace engine;

void RegisterDrawTargets() {
    TimelineTargets::RegisterColor<SpriteRenderer>([](SpriteRenderer& s) { return s.color; },
                                                   [](SpriteRenderer& s, Color c) { s.color = c; });
    // A mesh renderer has no colour field of its own here, so both directions go through its
    // material.
    TimelineTargets::RegisterColor<MeshRenderer>([](MeshRenderer& m) { return m.material()->color(); },
                                                 [](MeshRenderer& m, Color c) { m.material()->SetColor(c); });
    TimelineTargets::RegisterColor<TextMesh>([](TextMesh& t) { return t.color; },
                                             [](TextMesh& t, Color c) { t.color = c; });
    TimelineTargets::RegisterText<TextMesh>([](TextMesh& t) { return t.text; },
                                            [](TextMesh& t, const std::string& s) { t.text = s; });
    // Images and texts share Graphic's colour (their registered base).
    TimelineTargets::RegisterColor<Graphic>([](Graphic& g) { return g.color; },
                                            [](Graphic& g, Color c) { g.color = c; });
    // Text needs only a text handler of its own, because its colour is reached through the Graphic
    // entry above.
    TimelineTargets::RegisterText<Text>([](Text& t) { return t.text; },
                                        [](Text& t, const std::string& s) { t.text = s; });
}

}  // namespace crossroads
