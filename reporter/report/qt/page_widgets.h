#pragma once
// The Qt faces of the report wizard's pages. Each shows the state of its plain page and passes the user's clicks
// and typing into it; after every action it calls `after_action` (the wizard window redraws from the state).
// `sync()` redraws the page from its plain page.
#include "reporter/report/report_pages.h"

#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qx {

class TForm_Wizard;

// The heading of a page: a label on the wizard's panel colour.
QLabel* Make_Page_Heading(const std::string& text, QWidget* parent);

class PageWidget : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void sync() = 0;
    void Set_After_Action(std::function<void()> action) { after_action_ = std::move(action); }

protected:
    void After_Action() const
    {
        if (after_action_)
            after_action_();
    }
    bool syncing_ = false;

private:
    std::function<void()> after_action_;
};

class SelectPageWidget : public PageWidget {
    Q_OBJECT
public:
    SelectPageWidget(TForm_Select& page, QWidget* parent = nullptr);
    void sync() override;

    QListWidget* available_list() const { return available_; }
    QListWidget* selected_list() const { return selected_; }
    QPushButton* add_button() const { return add_; }
    QPushButton* back_button() const { return back_; }
    QPushButton* up_button() const { return up_; }
    QPushButton* down_button() const { return down_; }

private:
    TForm_Select& page_;
    QListWidget* available_;
    QListWidget* selected_;
    QPushButton* add_;
    QPushButton* back_;
    QPushButton* up_;
    QPushButton* down_;
};

class HeaderPageWidget : public PageWidget {
    Q_OBJECT
public:
    HeaderPageWidget(THeader_form& page, QWidget* parent = nullptr);
    void sync() override;
    QLineEdit* edit(int field) const { return edits_[static_cast<std::size_t>(field)]; }

private:
    THeader_form& page_;
    std::array<QLineEdit*, kJournalFieldCount> edits_{};
};

class TitlePageWidget : public PageWidget {
    Q_OBJECT
public:
    TitlePageWidget(TTitle_form& page, QWidget* parent = nullptr);
    void sync() override;
    QLineEdit* title_edit() const { return title_; }

private:
    TTitle_form& page_;
    QLineEdit* title_;
    QLineEdit* header_;
    QLineEdit* footer_;
};

// "Time Period Selection": the nine period types.
class PeriodPageWidget : public PageWidget {
    Q_OBJECT
public:
    PeriodPageWidget(TForm_Wizard& wizard, QWidget* parent = nullptr);
    void sync() override;
    QRadioButton* radio(int type) const { return radios_[static_cast<std::size_t>(type)]; }

private:
    TForm_Wizard& wizard_;
    std::array<QRadioButton*, 9> radios_{};
};

// "Favorite Selection": report and button caption of the chosen slot.
class FavoritePageWidget : public PageWidget {
    Q_OBJECT
public:
    FavoritePageWidget(TForm_Wizard& wizard, QWidget* parent = nullptr);
    void sync() override;
    QLineEdit* report_edit() const { return report_; }
    QLineEdit* caption_edit() const { return caption_; }
    QPushButton* set_button() const { return set_; }

private:
    TForm_Wizard& wizard_;
    QLineEdit* report_;
    QLineEdit* caption_;
    QPushButton* set_;
};

}  // namespace qx
