#pragma once
// The form "Select Enrich Entries" (`TEnrichForm`): the entries an enrich compilation found that the current
// glossary lacks, in the move table of the list tables (its panel "enrichTablePanel": the hidden line number,
// "Short", "Expansion"), with the buttons Words, Phrases, Undo, Delete, OK and Cancel. It holds controls only:
// every button goes to its `EnrichList`; Delete removes the row the table highlights (a click on a filled row
// highlights it).
//
// Contract:
// - Main thread; a QApplication exists. `Show_Enrich_Form` runs it modally over the main window and answers
//   true when it was closed with OK; only one at a time (a second call answers false at once).
// - Its place and size come from `EnrichFormPlacement` (the program's [Layout] keys) and go back there when it
//   closes; it is never smaller than its six buttons and 250 pixels high.
// - F1 asks the help callback for 1870; Page Up, Page Down, Home, End, Up and Down move in the table wherever
//   the focus is.
// - The table library must be loaded (the main window loads it).
#include "core/tables/list_tables.h"
#include "glossary_tools/wizard/enrich.h"

#include <QDialog>
#include <functional>
#include <memory>

class QPushButton;

namespace qx {

struct EnrichFormPlacement {
    // (minimum width, minimum height, x, y, width, height): fills the rectangle to use.
    std::function<void(int, int, int&, int&, int&, int&)> read;
    std::function<void(int x, int y, int width, int height)> write;
};

class TEnrichForm : public QDialog {
    Q_OBJECT
public:
    TEnrichForm(QWidget* owner, EnrichList& list, std::function<void(int topic)> help);
    ~TEnrichForm() override;

    Table_for_Move* table() const { return table_.get(); }
    plat::Hwnd Handle() const { return handle_; }
    QPushButton* words_button = nullptr;
    QPushButton* phrases_button = nullptr;
    QPushButton* undo_button = nullptr;
    QPushButton* delete_button = nullptr;
    QPushButton* ok_button = nullptr;
    QPushButton* cancel_button = nullptr;
    int minimum_width() const { return minimum_width_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fill();
    void lay_out();
    void table_notified(std::uint16_t code);

    EnrichList& list_;
    plat::Hwnd handle_ = 0;
    std::unique_ptr<Table_for_Move> table_;
    std::function<void(int)> help_;
    int minimum_width_ = 0;
};

bool Show_Enrich_Form(EnrichList& list, const EnrichFormPlacement& placement,
                      const std::function<void(int topic)>& help);
TEnrichForm* Enrich_Form();

}  // namespace qx
