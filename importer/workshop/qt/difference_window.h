#pragma once
// The Qt window of the glossary difference: the note, the left and right paths with their "..." buttons, the
// produce list with its "..." button, the grid of differences, and "&Words", "&Phrases", "&Close". The grid shows
// the plain window's rows through a model, so a difference of hundreds of thousands of entries opens at once.
#include "importer/workshop/difference.h"

#include <QAbstractTableModel>
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace qx::imp {

// The rows of the plain window: its first row is the header.
class DifferenceGridModel : public QAbstractTableModel {
public:
    explicit DifferenceGridModel(const Difference& window, QObject* parent = nullptr)
        : QAbstractTableModel(parent), window_(window)
    {
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void Refresh();

private:
    const Difference& window_;
};

class DifferenceWindow : public QDialog {
public:
    static constexpr int kMinimumGridWidth = 480;
    static constexpr int kMinimumGridHeight = 200;
    static constexpr int kGap = 10;

    DifferenceWindow(Difference& window, QWidget* owner);

    QLineEdit* left_edit() const { return left_; }
    QLineEdit* right_edit() const { return right_; }
    QPushButton* left_browse() const { return left_browse_; }
    QPushButton* right_browse() const { return right_browse_; }
    QPushButton* words_button() const { return words_; }
    QPushButton* phrases_button() const { return phrases_; }
    QComboBox* produce_list() const { return produce_; }
    QPushButton* produce_button() const { return produce_button_; }
    QPushButton* close_button() const { return close_; }
    QTableView* grid() const { return grid_; }
    QLabel* note() const { return note_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void lay_out();
    void refresh();
    int margin() const;
    int grid_top() const;

    Difference& window_;
    DifferenceGridModel* model_;
    QLabel* note_;
    QLabel* left_label_;
    QLineEdit* left_;
    QPushButton* left_browse_;
    QLabel* right_label_;
    QLineEdit* right_;
    QPushButton* right_browse_;
    QComboBox* produce_;
    QPushButton* produce_button_;
    QTableView* grid_;
    QPushButton* words_;
    QPushButton* phrases_;
    QPushButton* close_;
};

}  // namespace qx::imp
