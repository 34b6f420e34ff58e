/*
 * Shows a long list with cells for just the rows that meet the viewport. ReloadData asks the data
 * source for each row's height, fills the parallel arrays tops_ and heights_ and sizes the
 * content; Refresh then turns the scroll offset into a row range, recycles cells outside it and
 * requests the missing ones. Scroll events, SetScrollY and LateUpdate all end in Refresh, which
 * returns early when nothing changed. Pointer events arrive from the shared EventSystem and are
 * matched to a row through the object hierarchy. The data source and delegate are reached through
 * their owner references, so each is ignored once its owner is gone.
 */
#include "engine/controls/TableView.h"

#include <algorithm>

#include "engine/core/ComponentBinder.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void TableView::Bind(ComponentBinder<TableView>& b) {
    b.Field("scrollRect", &TableView::scrollRect);
}

void TableView::Awake() {
    if (!scrollRect) scrollRect = GetComponent<ScrollRect>();
}

void TableView::OnEnable() {
    EventSystem* es = EventSystem::current();
    es->onPointerDown.Add(Delegate<void(PointerEventData&)>(this, &TableView::OnPointerDown));
    es->onPointerUp.Add(Delegate<void(PointerEventData&)>(this, &TableView::OnPointerUp));
    es->onBeginDrag.Add(Delegate<void(PointerEventData&)>(this, &TableView::OnBeginDrag));
    // listening_ remembers which scroll rect got the listener, so OnDisable removes it from that
    // one even if the scrollRect field has been changed in between.
    if (scrollRect && listening_ != scrollRect) {
        scrollRect->onValueChanged.Add(Delegate<void(Vector2)>(this, &TableView::OnScrolled));
        listening_ = scrollRect;
    }
}

void TableView::OnDisable() {
    EventSystem* es = EventSystem::current();
    es->onPointerDown.Remove(Delegate<void(PointerEventData&)>(this, &TableView::OnPointerDown));
    es->onPointerUp.Remove(Delegate<void(PointerEventData&)>(this, &TableView::OnPointerUp));
    es->onBeginDrag.Remove(Delegate<void(PointerEventData&)>(this, &TableView::OnBeginDrag));
    if (listening_) listening_->onValueChanged.Remove(Delegate<void(Vector2)>(this, &TableView::OnScrolled));
    listening_ = {};
    // No pointer-up will reach the table after this, so a pressed row has to be released here.
    if (highlightedRow_ >= 0) Highlight(highlightedRow_, false);
}

void TableView::SetDataSource(Ref<Component> owner, ITableViewDataSource* source) {
    sourceOwner_ = owner;
    source_ = source;
    // The reload waits for the next Update or LateUpdate, so templates may still be registered
    // after this call and several calls cost one reload.
    reloadRequested_ = true;
}

void TableView::SetDelegate(Ref<Component> owner, ITableViewDelegate* d) {
    delegateOwner_ = owner;
    delegate_ = d;
}

RectTransform* TableView::content() const {
    return scrollRect ? scrollRect->content.get() : nullptr;
}

// Without a scroll rect both this and scrollY() are 0, which gives Refresh an empty row range.
float TableView::viewHeight() const {
    RectTransform* view = scrollRect ? scrollRect->viewRect() : nullptr;
    return view ? view->rect().height : 0.0f;
}

void TableView::RegisterTemplate(const std::string& reuseIdentifier, Ref<GameObject> cellTemplate) {
    templates_[reuseIdentifier] = cellTemplate;
}

Ref<TableViewCell> TableView::GetReusableCell(const std::string& reuseIdentifier) {
    auto& pool = pool_[reuseIdentifier];
    while (!pool.empty()) {
        Ref<TableViewCell> cell = pool.back();
        pool.pop_back();
        // Cells destroyed while pooled are popped and dropped here, so the pool sheds them as it
        // is used.
        if (cell && !cell->IsDestroyRequested()) {
            // Recycle looks this entry up to find the pool the cell goes back to.
            handedOutAs_[cell.identity()] = reuseIdentifier;
            return cell;
        }
    }
    auto it = templates_.find(reuseIdentifier);
    if (it == templates_.end() || !it->second) return {};
    RectTransform* parent = content();
    Ref<GameObject> copy =
        Instantiate(*it->second, parent ? static_cast<Transform*>(parent) : transform(), false);
    // A cell sets itself up when it wakes; it must be awake before the data source fills it in.
    copy->SetActive(true);
    Ref<TableViewCell> cell = copy->GetComponent<TableViewCell>();
    if (!cell) {
        Log::Error("TableView: the template for '" + reuseIdentifier + "' has no TableViewCell");
        // The copy is already in the scene, so it must be destroyed or it would stay there as a
        // stray object.
        Object::Destroy(copy);
        return {};
    }
    ++created_;
    handedOutAs_[cell.identity()] = reuseIdentifier;
    return cell;
}

int TableView::pooledCellCount() const {
    int n = 0;
    for (const auto& [id, cells] : pool_)
        for (const auto& c : cells) n += c ? 1 : 0;
    return n;
}

float TableView::contentHeight() const {
    // Rows are stacked without gaps, so the end of the last one is the total: 28 rows of 120 give
    // 3240 + 120 = 3360.
    return tops_.empty() ? 0.0f : tops_.back() + heights_.back();
}

float TableView::RowTop(int row) const {
    // An out-of-range row counts as the top, so ScrollToRow with such a row scrolls to 0.
    if (row < 0 || row >= rowCount()) return 0;
    return tops_[static_cast<size_t>(row)];
}

Ref<TableViewCell> TableView::CellAtRow(int row) const {
    auto it = visible_.find(row);
    return it == visible_.end() ? Ref<TableViewCell>() : it->second;
}

float TableView::scrollY() const {
    RectTransform* c = content();
    return c ? c->anchoredPosition().y : 0.0f;
}

void TableView::SetScrollY(float y) {
    RectTransform* c = content();
    if (!c) return;
    // With 3360 of content in a view of 800 the furthest offset is 2560; content shorter than the
    // view cannot scroll at all.
    float maxY = std::max(0.0f, contentHeight() - viewHeight());
    c->SetAnchoredPosition({c->anchoredPosition().x, std::clamp(y, 0.0f, maxY)});
    if (scrollRect) scrollRect->StopMovement();
    Refresh();
}

void TableView::ScrollToRow(int row) {
    SetScrollY(RowTop(row));
}

void TableView::ReloadData() {
    // Cleared before the data source is called, so a reload requested from inside its callbacks is
    // kept for a later frame.
    reloadRequested_ = false;
    for (auto it = visible_.begin(); it != visible_.end();) {
        int row = it->first;
        // Recycle erases this row's entry from visible_, so the iterator has to move on first.
        ++it;
        Recycle(row);
    }
    heights_.clear();
    tops_.clear();
    ITableViewDataSource* ds = dataSource();
    int rows = ds ? std::max(0, ds->NumberOfRowsInTableView(*this)) : 0;
    float top = 0;
    for (int r = 0; r < rows; ++r) {
        // Negative heights become 0, which keeps tops_ from ever decreasing; the binary searches
        // in Refresh depend on that order.
        float h = std::max(0.0f, ds->HeightForRowInTableView(*this, r));
        tops_.push_back(top);
        heights_.push_back(h);
        top += h;
    }
    // The selection is kept by row index, not by content, and is dropped without telling the
    // delegate when the list has become too short.
    if (selectedRow_ >= rows) selectedRow_ = -1;
    if (RectTransform* c = content()) {
        // The content hangs from the top of the viewport and is as tall as the rows.
        float y = std::clamp(c->anchoredPosition().y, 0.0f, std::max(0.0f, top - viewHeight()));
        c->SetLayout({0, 1}, {1, 1}, {c->anchoredPosition().x, y}, {0, top}, {0.5f, 1});
    }
    Refresh();
}

void TableView::Recycle(int row) {
    auto it = visible_.find(row);
    if (it == visible_.end()) return;
    Ref<TableViewCell> cell = it->second;
    visible_.erase(it);
    if (!cell) return;
    // Forgetting the press here means that a later pointer-up cannot select a row whose cell has
    // left the view.
    if (row == highlightedRow_) highlightedRow_ = -1;
    cell->SetHighlighted(false);
    cell->gameObject()->SetActive(false);
    auto id = handedOutAs_.find(cell.identity());
    // A cell that did not come from GetReusableCell has no entry, so its own identifier chooses
    // the pool.
    pool_[id != handedOutAs_.end() ? id->second : cell->reuseIdentifier()].push_back(cell);
}

// Puts the cell under the content, stretched to its width. The offset is negative because y points
// up: a row whose top is 240 sits at -240. The row must be a valid index, as it is not checked
// here.
void TableView::Place(TableViewCell& cell, int row) {
    RectTransform* c = content();
    GameObject* go = cell.gameObject();
    if (c && go->transform()->parent() != c) go->transform()->SetParent(c, false);
    RectTransform* rt = dynamic_cast<RectTransform*>(go->transform());
    if (!rt) rt = go->AddComponent<RectTransform>().get();
    rt->SetLayout({0, 1}, {1, 1}, {0, -tops_[static_cast<size_t>(row)]},
                  {0, heights_[static_cast<size_t>(row)]}, {0.5f, 1});
}

void TableView::Refresh() {
    // The data source and the cells are called from below and may scroll the table; a nested pass
    // would change visible_ in the middle of this one.
    if (refreshing_) return;
    refreshing_ = true;
    ITableViewDataSource* ds = dataSource();
    float top = scrollY(), bottom = top + viewHeight();
    int first = 0, last = -1;
    // With rows of 100, an offset of 250 and a view of 300, the first search stops at top 300 (row
    // 3) and gives row 2; the second looks for 550, stops at 600 (row 6) and gives row 5. Rows 2
    // to 5 are shown. A row that starts exactly at the bottom edge is left out.
    if (ds && !tops_.empty()) {
        // The first row that ends below the top of the view, and the last that starts above its bottom.
        first = static_cast<int>(std::upper_bound(tops_.begin(), tops_.end(), top) - tops_.begin()) - 1;
        // A negative offset, with the content pulled below its top, makes the search give -1.
        first = std::max(first, 0);
        // Skips rows of zero height, and runs past the last row when the offset lies beyond the
        // content, leaving the range empty.
        while (first < rowCount() &&
               tops_[static_cast<size_t>(first)] + heights_[static_cast<size_t>(first)] <= top)
            ++first;
        last = static_cast<int>(std::lower_bound(tops_.begin(), tops_.end(), bottom) - tops_.begin()) - 1;
        last = std::min(last, rowCount() - 1);
    }
    // A list that did not scroll already shows exactly these rows: nothing to recycle or ask for.
    const size_t shown = last >= first ? static_cast<size_t>(last - first + 1) : 0;
    // The keys are distinct and sorted, so matching count, first and last key prove that the map
    // holds exactly this range.
    if (visible_.size() == shown &&
        (shown == 0 || (visible_.begin()->first == first && visible_.rbegin()->first == last))) {
        bool alive = true;
        for (const auto& entry : visible_) alive = alive && static_cast<bool>(entry.second);
        if (alive) {
            firstVisible_ = shown ? first : 0;
            visibleCount_ = static_cast<int>(shown);
            refreshing_ = false;
            return;
        }
    }
    // Rows are collected first because Recycle erases from the map being walked. Recycling comes
    // before the requests below, so cells that leave can serve the rows that enter.
    std::vector<int> leaving;
    for (const auto& [row, cell] : visible_)
        if (row < first || row > last || !cell) leaving.push_back(row);
    for (int row : leaving) Recycle(row);
    for (int row = first; row <= last && ds; ++row) {
        if (visible_.count(row)) continue;
        Ref<TableViewCell> cell = ds->CellForRowInTableView(*this, row);
        // The row stays empty, and since visible_ is then smaller than the range, the next Refresh
        // asks for it again.
        if (!cell) continue;
        Place(*cell, row);
        // A reused cell still carries the state of its former row, so number, highlight and
        // selection are all set before it is activated.
        cell->SetRowNumber(row);
        cell->SetHighlighted(false);
        cell->SetSelected(row == selectedRow_);
        cell->gameObject()->SetActive(true);
        visible_[row] = cell;
    }
    firstVisible_ = last >= first ? first : 0;
    visibleCount_ = last >= first ? last - first + 1 : 0;
    refreshing_ = false;
}

void TableView::Update() {
    if (reloadRequested_) ReloadData();
}

// Picks up a reload requested after this frame's Update, and otherwise any change of position or
// view size that came without a scroll event.
void TableView::LateUpdate() {
    if (reloadRequested_)
        ReloadData();
    else
        Refresh();
}

void TableView::OnScrolled(Vector2) {
    Refresh();
}

// Climbs from the hit object through its parents until it meets a visible cell's object; reaching
// the table itself or the root means no row was hit.
int TableView::RowOfObject(GameObject* go) const {
    for (GameObject* g = go; g;
         g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
        if (g == gameObject()) return -1;
        for (const auto& [row, cell] : visible_)
            if (cell && cell->gameObject() == g) return row;
    }
    return -1;
}

void TableView::Highlight(int row, bool on) {
    Ref<TableViewCell> cell = CellAtRow(row);
    if (cell) cell->SetHighlighted(on);
    highlightedRow_ = on ? row : -1;
    if (on)
        if (ITableViewDelegate* d = delegate()) d->TableViewDidHighlightCellForRow(*this, row);
}

void TableView::OnPointerDown(PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    int row = RowOfObject(e.rawPointerPress.get());
    if (row >= 0) Highlight(row, true);
}

void TableView::OnBeginDrag(PointerEventData&) {
    if (highlightedRow_ >= 0) Highlight(highlightedRow_, false);  // scrolling, not choosing
}

void TableView::OnPointerUp(PointerEventData& e) {
    if (highlightedRow_ < 0) return;
    // Copied because Highlight resets highlightedRow_ to -1.
    int row = highlightedRow_;
    Highlight(row, false);
    // A tap needs the release over the row that was pressed, without a drag.
    bool tapped =
        e.eligibleForClick && !e.dragging && RowOfObject(e.pointerCurrentRaycast.gameObject.get()) == row;
    if (tapped && isActiveAndEnabled()) SelectRow(row);
}

void TableView::SelectRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    // The old cell is cleared before the new one is set, so choosing the same row again leaves it
    // selected. A row without a cell is just recorded, and Refresh marks its cell when it appears.
    if (Ref<TableViewCell> old = CellAtRow(selectedRow_)) old->SetSelected(false);
    selectedRow_ = row;
    if (Ref<TableViewCell> cell = CellAtRow(row)) cell->SetSelected(true);
    if (ITableViewDelegate* d = delegate()) d->TableViewDidSelectCellForRow(*this, row);
}

}  // namespace engine
