#pragma once
// Helps one scroll view: a content object shown inside the view's content rectangle (the holder), an
// elastic area that may be larger than the content (so the list can be pulled a little past its ends), the
// limits of the normalised scroll position that follow from it, and a queue of automatic scroll moves run
// one after another on the holder.
//
//   auto helper = std::make_unique<ScrollHelper>(scroll, scroll->content);
//   helper->SetContent(list, false);
//   helper->SetElasticRect({0, 0, 400, 1200});
//   helper->AutoScrollAction(true, {std::make_shared<OrbMoveTo>(0.4f, Vector3(0, 640, 0), false)});
//
// An interruptable auto scroll stops (queue and all) when the player drags the view or anything else moves
// the holder; the scroll's own steps do not stop it. A helper that is destroyed stops its moves and leaves
// the scroll view.
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "orbkit/actions/OrbMoveBy.h"
#include "orbkit/actions/OrbSequence.h"

class ScrollHelper {
public:
    ScrollHelper(engine::Ref<engine::ScrollRect> scrollRect,
                 engine::Ref<engine::RectTransform> contentHolder);
    ~ScrollHelper();
    ScrollHelper(const ScrollHelper&) = delete;
    ScrollHelper& operator=(const ScrollHelper&) = delete;

    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::RectTransform> _contentHolder;
    engine::Ref<engine::GameObject> _content;
    engine::Rect _elasticRect;
    float minHPos = 0, maxHPos = 1, minVPos = 0, maxVPos = 1;
    float minScrollX = 0, maxScrollX = 0, minScrollY = 0, maxScrollY = 0;
    bool _autoScrollActionInterruptable = false;
    std::deque<std::shared_ptr<OrbKit::Actions::OrbMoveTo>> _autoScrollActions;
    std::shared_ptr<OrbKit::Actions::OrbSequenceState> _autoScrollCurrState;

    const engine::Ref<engine::ScrollRect>& ScrollRect() const { return _scrollRect; }
    const engine::Ref<engine::RectTransform>& contentHolder() const { return _contentHolder; }
    const engine::Ref<engine::GameObject>& content() const { return _content; }
    const engine::Rect& elasticRect() const { return _elasticRect; }
    void SetElasticRect(engine::Rect rect);

    void SetContent(engine::Ref<engine::GameObject> content, bool destroyOld);
    void UpdateContentPos();
    engine::Vector3 GetCorrectedContentPos(engine::Vector3 pos) const;
    void UpdateScrollX(float scrollerWidth);
    void UpdateScrollY(float scrollerHeight);
    void SetActive(bool value);

    void AutoScrollAction(bool interruptable,
                          const std::vector<std::shared_ptr<OrbKit::Actions::OrbMoveTo>>& moveActions);
    void StartNextScrollAction();
    void StopAutoScrollAction();
    void CheckInterruptAutoScrollAction();

private:
    void OnScrolling(engine::Vector2 position);
    engine::Vector2 ContentSize() const;

    engine::Delegate<void(engine::Vector2)> onScrolling_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // the queued call backs check it
};
