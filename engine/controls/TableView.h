#pragma once
// A vertically scrolling list that keeps only the visible rows alive: it asks its data source for the row
// count, each row's height and the cell for a row; cells that scroll out of view go back to a pool under
// their reuse identifier and come out again for the rows that scroll in. It reports highlight (press) and
// select (tap without a drag) of a row to its delegate and to the cell.
//
//   class Levels : public Component, public ITableViewDataSource, public ITableViewDelegate {
//       void Start() override {
//           table->SetDataSource(this);  table->SetDelegate(this);
//           table->RegisterTemplate("Row", rowTemplate);
//       }
//       int NumberOfRowsInTableView(TableView&) override { return 28; }
//       float HeightForRowInTableView(TableView&, int) override { return 120; }
//       Ref<TableViewCell> CellForRowInTableView(TableView& t, int row) override {
//           return t.GetReusableCell("Row");        // a pooled cell, or a new copy of the template
//       }
//   };
//
// The table lives on an object with a ScrollRect (its "scrollRect" field, else the one on its own object);
// the scroll view's content becomes as tall as the rows, anchored to the top of the viewport. A cell is
// handed out by GetReusableCell under the identifier asked for, and goes back to that identifier's pool
// whatever its own reuseIdentifier() says. Setting a data source reloads at the next Update.
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/controls/TableViewCell.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventData.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

class TableView;

struct ITableViewDataSource {
    virtual ~ITableViewDataSource() = default;
    virtual int NumberOfRowsInTableView(TableView& tableView) = 0;
    virtual float HeightForRowInTableView(TableView& tableView, int row) = 0;
    virtual Ref<TableViewCell> CellForRowInTableView(TableView& tableView, int row) = 0;
};

struct ITableViewDelegate {
    virtual ~ITableViewDelegate() = default;
    virtual void TableViewDidHighlightCellForRow(TableView& /*tableView*/, int /*row*/) {}
    virtual void TableViewDidSelectCellForRow(TableView& /*tableView*/, int /*row*/) {}
};

class TableView : public Component {
public:
    Ref<ScrollRect> scrollRect;

    // T is a component that implements the interface; the table forgets it when it is torn down.
    template <typename T>
    void SetDataSource(T* source) {
        SetDataSource(Ref<Component>(source), static_cast<ITableViewDataSource*>(source));
    }
    template <typename T>
    void SetDelegate(T* d) {
        SetDelegate(Ref<Component>(d), static_cast<ITableViewDelegate*>(d));
    }
    void SetDataSource(Ref<Component> owner, ITableViewDataSource* source);
    void SetDelegate(Ref<Component> owner, ITableViewDelegate* d);

    // Where new cells for a reuse identifier are copied from (a template or a scene object).
    void RegisterTemplate(const std::string& reuseIdentifier, Ref<GameObject> cellTemplate);
    // A pooled cell of that identifier, else a new (active) copy of its template; none when neither exists.
    Ref<TableViewCell> GetReusableCell(const std::string& reuseIdentifier);

    // Asks the data source again for everything and shows the rows at the current scroll position.
    void ReloadData();

    int rowCount() const { return static_cast<int>(heights_.size()); }
    float contentHeight() const;
    float RowTop(int row) const;  // distance from the top of the content
    // The rows whose cells are shown: first and count.
    int firstVisibleRow() const { return firstVisible_; }
    int visibleRowCount() const { return visibleCount_; }
    Ref<TableViewCell> CellAtRow(int row) const;
    int pooledCellCount() const;
    int createdCellCount() const { return created_; }

    // How far the content is scrolled down from its top (0 = first row at the top).
    float scrollY() const;
    void SetScrollY(float y);
    void ScrollToRow(int row);

    int selectedRow() const { return selectedRow_; }
    void SelectRow(int row);  // as a tap would, delegate included
    int highlightedRow() const { return highlightedRow_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    static void Bind(ComponentBinder<TableView>& b);

private:
    ITableViewDataSource* dataSource() const { return sourceOwner_ ? source_ : nullptr; }
    ITableViewDelegate* delegate() const { return delegateOwner_ ? delegate_ : nullptr; }
    RectTransform* content() const;
    float viewHeight() const;
    void Refresh();
    void Recycle(int row);
    void Place(TableViewCell& cell, int row);
    int RowOfObject(GameObject* go) const;
    void OnPointerDown(PointerEventData& e);
    void OnPointerUp(PointerEventData& e);
    void OnBeginDrag(PointerEventData& e);
    void OnScrolled(Vector2);
    void Highlight(int row, bool on);

    Ref<Component> sourceOwner_, delegateOwner_;
    ITableViewDataSource* source_ = nullptr;
    ITableViewDelegate* delegate_ = nullptr;
    bool reloadRequested_ = false;
    std::vector<float> heights_, tops_;
    std::map<int, Ref<TableViewCell>> visible_;
    std::map<std::string, std::vector<Ref<TableViewCell>>> pool_;
    std::map<std::string, Ref<GameObject>> templates_;
    std::unordered_map<const void*, std::string> handedOutAs_;
    int firstVisible_ = 0, visibleCount_ = 0;
    int selectedRow_ = -1, highlightedRow_ = -1;
    int created_ = 0;
    Ref<ScrollRect> listening_;
    bool refreshing_ = false;
};

}  // namespace engine
