#pragma once
// The components of the widget gallery (scenes/Gallery): they answer the gallery's buttons, toggle and
// slider through messages wired in the scene file, feed its table view and open confirm dialogs, so that
// a person (and a screenshot) can see the engine's UI work.
#include <memory>
#include <string>

#include "engine/controls/TableView.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentBinder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace crossroads {

// Reacts to the gallery's controls: counts button presses (kept in the settings as "gallery_presses", so
// the count survives a restart), mirrors the toggle and the slider into texts
// and fills, and shows two queued confirm dialogs.
class GalleryController : public engine::Component {
public:
    engine::Ref<engine::Text> status, counter, sliderLabel;
    engine::Ref<engine::Image> pressTarget, ring, bar;
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Slider> slider;

    void OnButton();
    void OnToggle();
    void OnSlider();
    void OnDialog();
    void Start() override;
    static void Bind(engine::ComponentBinder<GalleryController>& b);

    int presses() const { return presses_; }

private:
    void Say(const std::string& text);
    void ShowPresses();
    void OnFirstOk();
    void OnFirstClosed();
    void OnSecondDone();
    int presses_ = 0;
};

// One row of the gallery's table: its number, and colours for highlighted and selected.
class GalleryRow : public engine::TableViewCell {
public:
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Image> background;

    void SetRowNumber(int row) override;
    void SetHighlighted(bool on) override;
    void SetSelected(bool on) override;
    static void Bind(engine::ComponentBinder<GalleryRow>& b);

private:
    void Paint();
};

// Feeds the gallery's table view: `rows` rows of `rowHeight`, cells copied from the template at
// `rowTemplate` (a resource path), and reports the selected row.
class GalleryTable : public engine::Component,
                     public engine::ITableViewDataSource,
                     public engine::ITableViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "GalleryRowCell";

    engine::Ref<engine::TableView> table;
    engine::Ref<engine::Text> status;
    std::string rowTemplate = "prefabs/gallery/GalleryRow";
    int rows = 40;
    float rowHeight = 56;

    void Start() override;
    int NumberOfRowsInTableView(engine::TableView& t) override;
    float HeightForRowInTableView(engine::TableView& t, int row) override;
    engine::Ref<engine::TableViewCell> CellForRowInTableView(engine::TableView& t, int row) override;
    void TableViewDidSelectCellForRow(engine::TableView& t, int row) override;
    static void Bind(engine::ComponentBinder<GalleryTable>& b);
};

void RegisterGalleryTypes();

}  // namespace crossroads
