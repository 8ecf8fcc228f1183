#pragma once
// The Qt window of the word-parts editor ("Simple Editor"): the label, the two-column grid "Short" | "Extenso",
// and "&Add", "&Delete", "&Close". Every edit goes to the plain editor at once; the file is saved by
// Edit_Word_Parts however the window closes.
#include "importer/workshop/word_parts_editor.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace qx::imp {

class WordPartsDialog : public QDialog {
public:
    static constexpr int kMinimumGridHeight = 110;
    static constexpr int kMinimumGridWidth = 200;
    static constexpr int kMinimumHeight = 250;
    static constexpr int kButtonGap = 8;

    WordPartsDialog(WordPartsEditor& editor, QWidget* owner);

    QTableWidget* grid() const { return grid_; }
    QPushButton* add_button() const { return add_; }
    QPushButton* delete_button() const { return delete_; }
    QPushButton* close_button() const { return close_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fill();
    void lay_out();

    WordPartsEditor& editor_;
    QLabel* label_;
    QTableWidget* grid_;
    QPushButton* add_;
    QPushButton* delete_;
    QPushButton* close_;
    bool filling_ = false;
};

}  // namespace qx::imp
