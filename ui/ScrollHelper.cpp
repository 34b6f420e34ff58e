/*
 * Keeps a scroll view inside limits worked out from an elastic rectangle, and plays queued moves
 * on its content holder. Each value change of the view reaches OnScrolling, which first decides
 * whether the running move has been disturbed and then clamps the position. AutoScrollAction fills
 * the queue and StartNextScrollAction runs its front entry, followed by a call back into itself.
 * The front entry stays queued while it runs, so an empty queue means there is no move to
 * interrupt. SetElasticRect reads the content's size, so the content should be set before it.
 */
#include "ui/ScrollHelper.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "orbkit/actions/OrbActionExtension.h"
#include "orbkit/actions/OrbCallFunc.h"
#include "orbkit/actions/OrbStatePool.h"

using namespace OrbKit::Actions;

namespace {

// One queued move as the helper runs it. The move itself never records where it put the holder, so this
// state does, after every step: the interrupt check can then tell its own steps from a drag.
class ScrollMoveToState : public OrbMoveToState {
public:
    using OrbMoveToState::OrbMoveToState;
    // Reads the position in the same space the move works in, world or local, because
    // CheckInterruptAutoScrollAction picks its space by the same IsWorld flag before comparing.
    void Update(float t) override {
        OrbMoveToState::Update(t);
        if (Target)
            PreviousPosition =
                IsWorld ? Target->transform()->position() : Target->transform()->localPosition();
    }
};

class ScrollMoveTo : public OrbMoveTo {
public:
    // Takes over only the duration, end point and space of the queued move; the caller's own
    // object is never run.
    explicit ScrollMoveTo(const OrbMoveTo& move)
        : OrbMoveTo(move.Duration(), move.EndPosition, move._isWorld) {}
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override {
        return MakeState<ScrollMoveToState>(SharedAs<OrbMoveTo>(), target);
    }
};

}  // namespace

ScrollHelper::ScrollHelper(engine::Ref<engine::ScrollRect> scrollRect,
                           engine::Ref<engine::RectTransform> contentHolder)
    : _scrollRect(std::move(scrollRect)), _contentHolder(std::move(contentHolder)) {
    // The delegate holds a bare this. The weak pointer expires together with the helper's alive_,
    // so a call arriving after destruction does nothing. The delegate is kept in a member so that
    // the destructor can remove the same one.
    std::weak_ptr<int> alive = alive_;
    onScrolling_ = engine::Delegate<void(engine::Vector2)>([this, alive](engine::Vector2 p) {
        if (!alive.expired()) OnScrolling(p);
    });
    if (_scrollRect) _scrollRect->onValueChanged.Add(onScrolling_);
}

ScrollHelper::~ScrollHelper() {
    StopAutoScrollAction();
    if (_scrollRect) _scrollRect->onValueChanged.Remove(onScrolling_);
}

// Gives a zero size when there is no content or it has no RectTransform, so callers need no check
// of their own.
engine::Vector2 ScrollHelper::ContentSize() const {
    if (!_content) return {};
    auto rt = _content->GetComponent<engine::RectTransform>();
    return rt ? rt->rect().size() : engine::Vector2();
}

void ScrollHelper::SetContent(engine::Ref<engine::GameObject> content, bool destroyOld) {
    // Passing the current content again only repositions it. Without this test, destroyOld would
    // destroy the very object that is about to be shown.
    if (content.get() != _content.get()) {
        if (_content) {
            if (destroyOld)
                engine::Object::Destroy(_content.get());
            else
                _content->transform()->SetParent(nullptr, false);
        }
        _content = std::move(content);
        if (_content && _contentHolder) _content->transform()->SetParent(_contentHolder.get(), false);
    }
    UpdateContentPos();
}

void ScrollHelper::UpdateContentPos() {
    if (!_content) return;
    engine::Transform* t = _content->transform();
    const float z = t->localPosition().z;
    const engine::Rect& e = _elasticRect;
    // An elastic rectangle less than 1 wide or high counts as none: the content goes to the
    // holder's origin and keeps its z.
    if (e.width < 1 || e.height < 1) {
        t->SetLocalPosition({0, 0, z});
        return;
    }
    const engine::Vector2 s = ContentSize();
    // Each offset is half the difference between the overhangs on the two sides. With content 1000
    // high, yMin -50 and yMax 1150, the area reaches 50 past one end and 150 past the other, so y
    // = (-50 + 150) / 2 = 50.
    t->SetLocalPosition({(s.x - e.xMax() - e.xMin()) * 0.5f, (e.yMin() - (s.y - e.yMax())) * 0.5f, z});
}

void ScrollHelper::SetElasticRect(engine::Rect e) {
    _elasticRect = e;
    UpdateContentPos();
    // Starts again from the plain 0 to 1 range, so limits from an earlier rectangle don't survive
    // the early returns or the untouched directions below.
    minHPos = 0, maxHPos = 1, minVPos = 0, maxVPos = 1;
    if (e.width < 1 || e.height < 1) {
        if (_contentHolder) _contentHolder->SetSizeDelta({0, 0});
        return;
    }
    if (_contentHolder) _contentHolder->SetSizeDelta({e.width, e.height});
    if (!_content || !_scrollRect) return;
    auto viewRect = _scrollRect->GetComponent<engine::RectTransform>();
    const engine::Vector2 v = viewRect ? viewRect->rect().size() : engine::Vector2();
    const engine::Vector2 s = ContentSize();
    if (_scrollRect->horizontal) {
        // The divisor is the distance the holder can travel inside the view. With xMin 40, width
        // 600 and a view 400 wide, a = 40 / 200 = 0.2 and minHPos becomes -0.2; with content 700
        // wide and xMax 640, b = 60 / 200 = 0.3 and maxHPos becomes 1.3. Ratios that aren't
        // positive leave the limit at 0 or 1.
        const float a = e.xMin() / (e.width - v.x);
        if (a > 0) minHPos = -a;
        const float b = (s.x - e.xMax()) / (e.width - v.x);
        if (b > 0) maxHPos = 1 + b;
    }
    if (_scrollRect->vertical) {
        // Vertically the ends swap roles: the yMax side sets the minimum and the yMin side the
        // maximum. Content 1000 high with yMin 100, yMax 900 and a view 400 high gives 100 / 400 =
        // 0.25 on both sides, so the range is -0.25 to 1.25.
        const float c = (s.y - e.yMax()) / (e.height - v.y);
        if (c > 0) minVPos = -c;
        const float d = e.yMin() / (e.height - v.y);
        if (d > 0) maxVPos = 1 + d;
    }
    UpdateScrollX(v.x);
    UpdateScrollY(v.y);
}

// The range is symmetric about 0: half of what the elastic area has beyond the scroller, times
// 0.01. An area 1200 wide in a scroller of 800 gives -2 to 2.
void ScrollHelper::UpdateScrollX(float scrollerWidth) {
    maxScrollX = (_elasticRect.width - scrollerWidth) * 0.5f * 0.01f;
    minScrollX = -maxScrollX;
}

void ScrollHelper::UpdateScrollY(float scrollerHeight) {
    maxScrollY = (_elasticRect.height - scrollerHeight) * 0.5f * 0.01f;
    minScrollY = -maxScrollY;
}

// When the elastic area is smaller than the scroller, the maximum falls below the minimum, and
// std::clamp is undefined for such bounds. Raising the upper bound to the minimum collapses the
// range to that one value; z passes through unchanged.
engine::Vector3 ScrollHelper::GetCorrectedContentPos(engine::Vector3 pos) const {
    return {std::clamp(pos.x, minScrollX, std::max(minScrollX, maxScrollX)),
            std::clamp(pos.y, minScrollY, std::max(minScrollY, maxScrollY)), pos.z};
}

void ScrollHelper::OnScrolling(engine::Vector2) {
    // Has to come before the clamping, which writes the scroll position itself: a comparison made
    // afterwards could take that write for a disturbance.
    CheckInterruptAutoScrollAction();
    if (!_scrollRect) return;
    // Keeps one direction's normalised position inside [min, max].
    auto clamp = [this](float now, float min, float max, void (engine::ScrollRect::*set)(float)) {
        if (now < min)
            (_scrollRect.get()->*set)(min);
        else if (now > max)
            (_scrollRect.get()->*set)(max);
    };
    if (_scrollRect->horizontal)
        clamp(_scrollRect->horizontalNormalizedPosition(), minHPos, maxHPos,
              &engine::ScrollRect::SetHorizontalNormalizedPosition);
    if (_scrollRect->vertical)
        clamp(_scrollRect->verticalNormalizedPosition(), minVPos, maxVPos,
              &engine::ScrollRect::SetVerticalNormalizedPosition);
}

void ScrollHelper::SetActive(bool value) {
    if (_scrollRect) _scrollRect->SetEnabled(value);
}

// Replaces whatever is still queued or running. The interruptable flag covers the whole new queue,
// and null moves are skipped.
void ScrollHelper::AutoScrollAction(bool interruptable,
                                    const std::vector<std::shared_ptr<OrbMoveTo>>& moveActions) {
    StopAutoScrollAction();
    _autoScrollActionInterruptable = interruptable;
    for (const auto& m : moveActions)
        if (m) _autoScrollActions.push_back(m);
    StartNextScrollAction();
}

void ScrollHelper::StartNextScrollAction() {
    // A current state means this call comes from the end of a move, so the finished front entry is
    // dropped. On a fresh start there is no state, and the first move stays in place to be run.
    if (_autoScrollCurrState) {
        if (!_autoScrollActions.empty()) _autoScrollActions.pop_front();
        _autoScrollCurrState.reset();
    }
    if (_autoScrollActions.empty() || !_contentHolder) return;
    std::weak_ptr<int> alive = alive_;
    auto next = std::make_shared<OrbCallFunc>(engine::Delegate<void()>([this, alive] {
        if (!alive.expired()) StartNextScrollAction();
    }));
    // The move must stay first in the sequence, because the interrupt check looks it up as
    // ActionStates(0).
    auto sequence =
        std::make_shared<OrbSequence>(std::make_shared<ScrollMoveTo>(*_autoScrollActions.front()), next);
    auto state = OrbActionExtension::RunAction(engine::Ref<engine::GameObject>(_contentHolder->gameObject()),
                                               sequence);
    _autoScrollCurrState = std::dynamic_pointer_cast<OrbSequenceState>(state);
}

void ScrollHelper::StopAutoScrollAction() {
    _autoScrollActions.clear();
    if (_autoScrollCurrState && _contentHolder)
        OrbActionExtension::StopAction(engine::Ref<engine::GameObject>(_contentHolder->gameObject()),
                                       OrbActionStatePtr(_autoScrollCurrState));
    _autoScrollCurrState.reset();
}

void ScrollHelper::CheckInterruptAutoScrollAction() {
    // Only an interruptable scroll that is still under way can be stopped here.
    if (_autoScrollActions.empty() || !_autoScrollActionInterruptable || !_autoScrollCurrState) return;
    auto move = std::dynamic_pointer_cast<OrbMoveToState>(_autoScrollCurrState->ActionStates(0));
    // A drag writes the holder before the move's next step writes it back: the view being dragged is a
    // disturbance even when the positions agree again.
    const bool dragged = _scrollRect && _scrollRect->dragging();
    // The scroll goes on only if the view isn't dragged and the holder is still where the last
    // step left it. If that step recorded (0, 320, 0), finding the same position returns early,
    // while (0, 300, 0) falls through and stops the queue. A failed cast or a lost holder stops it
    // as well.
    if (move && !dragged && _contentHolder) {
        engine::Transform* t = _contentHolder->transform();
        const engine::Vector3 now = move->IsWorld ? t->position() : t->localPosition();
        if (move->PreviousPosition == now) return;
    }
    StopAutoScrollAction();
}
