#pragma once
// The two lists of a merge window as its controller sees them: rows with a caption (what the user reads) and a
// path (the file the row stands for), each row selected or not, one of them focused. The input list keeps its
// rows sorted by caption, letters without regard to case, as a sorted list view does; the merge list keeps
// the order it is given.
//
// Contract:
// - Rows count from 0. `add` places a row (at its sorted place in a sorted list, else at the end) and answers
//   its row; nothing else moves rows except `remove`, `clear` and `exchange`.
// - The window's lists and the plain list below behave alike, so the controller's tests run on the plain one.
#include <string>
#include <vector>

namespace qx {

class MergeListModel {
public:
    explicit MergeListModel(bool sorted) : sorted_(sorted) {}
    virtual ~MergeListModel() = default;
    MergeListModel(const MergeListModel&) = delete;
    MergeListModel& operator=(const MergeListModel&) = delete;

    bool sorted() const { return sorted_; }

    virtual int count() const = 0;
    virtual std::string caption(int row) const = 0;
    virtual std::string path(int row) const = 0;
    virtual bool selected(int row) const = 0;
    virtual void set_selected(int row, bool selected) = 0;
    // The focused row (the one the keyboard moves from); -1 for none.
    virtual int current() const = 0;
    virtual void set_current(int row) = 0;
    virtual void remove(int row) = 0;
    virtual void clear() = 0;

    int add(const std::string& caption, const std::string& path);
    // Two rows trade caption and path; selection and focus stay where they are.
    void exchange(int a, int b);
    std::vector<int> selected_rows() const;
    // -1 when no row is selected.
    int first_selected() const;
    void deselect_all();
    // The row becomes the only selected one and the focused one.
    void select_only(int row);
    std::vector<std::string> captions() const;
    std::vector<std::string> paths() const;

protected:
    virtual void insert(int row, const std::string& caption, const std::string& path) = 0;
    virtual void set_row(int row, const std::string& caption, const std::string& path) = 0;

private:
    bool sorted_;
};

// Where a caption goes in a list sorted by caption: after every row that does not sort after it.
bool Caption_Sorts_Before(const std::string& a, const std::string& b);

class PlainMergeList : public MergeListModel {
public:
    explicit PlainMergeList(bool sorted) : MergeListModel(sorted) {}

    int count() const override { return static_cast<int>(rows_.size()); }
    std::string caption(int row) const override { return rows_.at(static_cast<size_t>(row)).caption; }
    std::string path(int row) const override { return rows_.at(static_cast<size_t>(row)).path; }
    bool selected(int row) const override { return rows_.at(static_cast<size_t>(row)).selected; }
    void set_selected(int row, bool selected) override { rows_.at(static_cast<size_t>(row)).selected = selected; }
    int current() const override { return current_; }
    void set_current(int row) override { current_ = row; }
    void remove(int row) override;
    void clear() override;

protected:
    void insert(int row, const std::string& caption, const std::string& path) override;
    void set_row(int row, const std::string& caption, const std::string& path) override;

private:
    struct Row {
        std::string caption;
        std::string path;
        bool selected = false;
    };
    std::vector<Row> rows_;
    int current_ = -1;
};

}  // namespace qx
