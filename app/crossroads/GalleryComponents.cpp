/*
 * Drives a widget demo screen. The controller takes messages from the controls, reads the widgets'
 * current state and writes it to labels, fills and the log. The table component acts as both data
 * source and delegate of a table view, which asks it for row count, heights and cells and tells it
 * about selections; each row then repaints itself whenever its number, highlight or selection
 * changes. Widget references are mostly optional and are tested before use, so a partly wired
 * scene still runs.
 */
#include "app/crossroads/GalleryComponents.h"

#include <cstdio>

#include "engine/controls/ConfirmDialog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/data/Resources.h"

namespace crossroads {

using namespace engine;

namespace {
constexpr const char* kPressesKey = "gallery_presses";
}

void GalleryController::Say(const std::string& text) {
    if (status) status->text = text;
    Log::Info("gallery: " + text);
}

// Restores the stored count without announcing it. With no presses yet, the counter and button
// keep the look the scene gave them. The slider handler is called once by hand so that label and
// fills match the slider before it is first moved.
void GalleryController::Start() {
    presses_ = Settings::GetInt(kPressesKey, 0);
    if (presses_ > 0) ShowPresses();
    OnSlider();
}

void GalleryController::OnButton() {
    ++presses_;
    // Stored on each press, before the display is updated.
    Settings::SetInt(kPressesKey, presses_);
    ShowPresses();
    Say("Button pressed");
}

void GalleryController::ShowPresses() {
    if (counter) counter->text = "Pressed " + std::to_string(presses_) + (presses_ == 1 ? " time" : " times");
    // Each press moves the button along a little colour wheel, so a screenshot shows that it was pressed.
    static const Color wheel[] = {Color::FromBytes(30, 110, 220), Color::FromBytes(46, 160, 67),
                                  Color::FromBytes(245, 124, 0), Color::FromBytes(123, 31, 162)};
    // The remainder keeps the index within the four colours: the first press picks entry 1
    // (green), the fourth wraps to entry 0 (blue), and the fifth is green again. A restored count
    // therefore brings back the same colour.
    if (pressTarget) pressTarget->color = wheel[presses_ % 4];
}

void GalleryController::OnToggle() {
    if (toggle) Say(std::string("Toggle is ") + (toggle->isOn() ? "on" : "off"));
}

void GalleryController::OnSlider() {
    if (!slider) return;
    float v = slider->normalizedValue();
    char text[32];
    // Adding 0.5 before the cast rounds to the nearest whole percent: 0.456 gives 46.1 and shows
    // "46%". The fills below use the unrounded value.
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(v * 100 + 0.5f));
    if (sliderLabel) sliderLabel->text = text;
    if (ring) ring->fillAmount = v;
    if (bar) bar->fillAmount = v;
}

// Only the first request reports its closing; the second reports just its positive answer, so
// "Back" writes no status here.
void GalleryController::OnDialog() {
    // Two requests at once: the second waits until the first is answered.
    ConfirmDialog::Instance()
        .SetTitle("Hello")
        .SetMessage("This is the shared confirm dialog. Press OK to see the next one.")
        .SetButtonColor(DialogButtonColor::Green)
        .SetFadeDuration(0.3f)
        .SetOnPositive(Delegate<void()>(this, &GalleryController::OnFirstOk))
        .SetOnClose(Delegate<void()>(this, &GalleryController::OnFirstClosed))
        .Show();
    ConfirmDialog::Instance()
        .SetTitle("Second dialog")
        .SetMessage("Requests wait in order and are shown one after another.")
        .SetButtonColor(DialogButtonColor::Purple)
        .SetNegativeButtonText("Back")
        .SetPositiveButtonText("Done")
        .SetOnPositive(Delegate<void()>(this, &GalleryController::OnSecondDone))
        .Show();
    Say("Dialogs requested");
}

// Bound to this component, so an answer after the gallery is gone does nothing.
void GalleryController::OnFirstOk() {
    Say("First dialog: OK");
}
void GalleryController::OnFirstClosed() {
    Say("First dialog: closed");
}
void GalleryController::OnSecondDone() {
    Say("Second dialog: done");
}

// The strings are the names by which scene data refers to these fields and messages, so renaming
// one here means changing the scenes that use it.
void GalleryController::Bind(ComponentBinder<GalleryController>& b) {
    b.Field("status", &GalleryController::status);
    b.Field("counter", &GalleryController::counter);
    b.Field("sliderLabel", &GalleryController::sliderLabel);
    b.Field("pressTarget", &GalleryController::pressTarget);
    b.Field("ring", &GalleryController::ring);
    b.Field("bar", &GalleryController::bar);
    b.Field("toggle", &GalleryController::toggle);
    b.Field("slider", &GalleryController::slider);
    b.Message("OnButton", &GalleryController::OnButton);
    b.Message("OnToggle", &GalleryController::OnToggle);
    b.Message("OnSlider", &GalleryController::OnSlider);
    b.Message("OnDialog", &GalleryController::OnDialog);
}

// The base class stores the number first, because Paint reads it back through row(). Rows count
// from 0 but are shown from 1, so row 0 reads "Row 1".
void GalleryRow::SetRowNumber(int row) {
    TableViewCell::SetRowNumber(row);
    if (label) label->text = "Row " + std::to_string(row + 1);
    Paint();
}

void GalleryRow::SetHighlighted(bool on) {
    TableViewCell::SetHighlighted(on);
    Paint();
}

void GalleryRow::SetSelected(bool on) {
    TableViewCell::SetSelected(on);
    Paint();
}

// Picks the colour from the whole current state, so the order of the setter calls does not matter.
// Highlight wins over selection, and a row with neither gets one of two alternating shades by even
// or odd number.
void GalleryRow::Paint() {
    if (!background) return;
    if (highlighted())
        background->color = Color::FromBytes(255, 214, 102);
    else if (selected())
        background->color = Color::FromBytes(120, 200, 255);
    else
        background->color =
            row() % 2 == 0 ? Color::FromBytes(236, 240, 245) : Color::FromBytes(222, 228, 236);
}

void GalleryRow::Bind(ComponentBinder<GalleryRow>& b) {
    // Brings in what the base cell binds, in addition to the two fields below.
    b.Base<TableViewCell>();
    b.Field("label", &GalleryRow::label);
    b.Field("background", &GalleryRow::background);
}

// Falls back to a table view on the same object when none is wired. The template is registered
// under the same identifier that CellForRowInTableView later asks for; the two must match.
void GalleryTable::Start() {
    if (!table) table = GetComponent<TableView>();
    if (!table) {
        Log::Error("GalleryTable: no table view");
        return;
    }
    table->SetDataSource(this);
    table->SetDelegate(this);
    table->RegisterTemplate(kReuseIdentifier, Resources::LoadTemplate(rowTemplate));
}

int GalleryTable::NumberOfRowsInTableView(TableView&) {
    return rows;
}
float GalleryTable::HeightForRowInTableView(TableView&, int) {
    return rowHeight;
}

Ref<TableViewCell> GalleryTable::CellForRowInTableView(TableView& t, int row) {
    Ref<TableViewCell> cell = t.GetReusableCell(kReuseIdentifier);
    // The cell may have served another row before, so its object is renamed for the present one.
    // Its label is set in SetRowNumber, not here.
    if (cell) cell->gameObject()->SetName("Cell " + std::to_string(row));
    return cell;
}

void GalleryTable::TableViewDidSelectCellForRow(TableView&, int row) {
    std::string text = "Selected row " + std::to_string(row + 1);
    if (status) status->text = text;
    Log::Info("gallery: " + text);
}

void GalleryTable::Bind(ComponentBinder<GalleryTable>& b) {
    b.Field("table", &GalleryTable::table);
    b.Field("status", &GalleryTable::status);
    b.Field("rowTemplate", &GalleryTable::rowTemplate);
    b.Field("rows", &GalleryTable::rows);
    b.Field("rowHeight", &GalleryTable::rowHeight);
}

void RegisterGalleryTypes() {
    ComponentTypes::Register<GalleryController>("GalleryController");
    ComponentTypes::Register<GalleryRow>("GalleryRow");
    ComponentTypes::Register<GalleryTable>("GalleryTable");
}

}  // namespace crossroads
