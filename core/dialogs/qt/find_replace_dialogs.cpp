/*
 * Builds the non-modal Find and Replace windows of a TQXDialogsModule and wires their buttons to
 * the module. Install_Qt_Find_Replace_Dialogs stores a Windows holder in the module's views, plus
 * a show routine that makes each window on first use and then fills it from the module's record.
 * Each button first copies the fields into the module's FindDialog or ReplaceDialog record
 * (take_fields), and only then calls FindDialogFind or ReplaceDialogReplace, so the module reads
 * what is on screen. The registered window handle travels in the record, so the module's boxes can
 * be owned by the window that searched.
 */
#include "core/dialogs/qt/find_replace_dialogs.h"

#include "platform/qt/ansi_text.h"
#include "platform/window/qt/widget_window.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qx {
namespace {

class FindReplaceWindow : public QDialog {
public:
    // The same class serves both dialogs; `replace` decides whether the second text field and the
    // two replace buttons exist.
    FindReplaceWindow(TQXDialogsModule& module, bool replace, QWidget* parent)
        : QDialog(parent), module_(module), replace_(replace)
    {
        setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
        // Non-modal, so the editor stays usable while the dialog is open.
        setModal(false);
        auto* grid = new QGridLayout;
        find_ = new QLineEdit;
        find_->setObjectName(QStringLiteral("find"));
        auto* find_label = new QLabel(QStringLiteral("Fi&nd what:"));
        find_label->setBuddy(find_);
        grid->addWidget(find_label, 0, 0);
        grid->addWidget(find_, 0, 1);
        if (replace) {
            replace_text_ = new QLineEdit;
            replace_text_->setObjectName(QStringLiteral("replace"));
            auto* replace_label = new QLabel(QStringLiteral("Re&place with:"));
            replace_label->setBuddy(replace_text_);
            grid->addWidget(replace_label, 1, 0);
            grid->addWidget(replace_text_, 1, 1);
        }
        whole_word_ = new QCheckBox(QStringLiteral("Match &whole word only"));
        match_case_ = new QCheckBox(QStringLiteral("Match &case"));
        grid->addWidget(whole_word_, 2, 0, 1, 2);
        grid->addWidget(match_case_, 3, 0, 1, 2);

        auto* buttons = new QVBoxLayout;
        auto* find_next = add_button(buttons, QStringLiteral("&Find Next"), QStringLiteral("find_next"));
        // As the default button, Enter in either text field runs Find Next.
        find_next->setDefault(true);
        connect(find_next, &QPushButton::clicked, this, [this] {
            // Passing false also clears replace_all in the record, so a search never carries a
            // flag left by Replace All.
            take_fields(false);
            // The flag tells the module which record (and which window) the search came from.
            module_.FindDialogFind(replace_);
        });
        if (replace) {
            connect(add_button(buttons, QStringLiteral("&Replace"), QStringLiteral("replace_one")),
                    &QPushButton::clicked, this, [this] { run_replace(false); });
            connect(add_button(buttons, QStringLiteral("Replace &All"), QStringLiteral("replace_all")),
                    &QPushButton::clicked, this, [this] { run_replace(true); });
        }
        // close() hides the window without deleting it, so the next show reuses it with its
        // fields.
        connect(add_button(buttons, QStringLiteral("Cancel"), QStringLiteral("cancel")), &QPushButton::clicked, this,
                &QDialog::close);
        buttons->addStretch();

        auto* top = new QHBoxLayout(this);
        top->addLayout(grid);
        top->addLayout(buttons);
        // The registration gives the dialog a window handle for the module. The procedure passed
        // answers 0 to every message.
        handle_ = plat::register_widget(this, replace ? "TReplaceDialog" : "TFindDialog",
                                        [](plat::Hwnd, plat::MessageId, plat::WParam, plat::LParam) -> plat::LResult {
                                            return 0;
                                        });
    }

    // The record's values overwrite the fields on every show, and the record learns this window's
    // handle before any button is pressed.
    void show_with(FindReplaceDialog& record)
    {
        record.handle = handle_;
        find_->setText(plat::to_qstring(record.find_text));
        if (replace_text_)
            replace_text_->setText(plat::to_qstring(record.replace_text));
        whole_word_->setChecked(record.whole_word);
        match_case_->setChecked(record.match_case);
        show();
        raise();
        activateWindow();
        find_->setFocus();
    }

private:
    static QPushButton* add_button(QVBoxLayout* layout, const QString& text, const QString& name)
    {
        auto* button = new QPushButton(text);
        button->setObjectName(name);
        layout->addWidget(button);
        return button;
    }

    // The Replace window writes into ReplaceDialog and the Find window into FindDialog, even
    // though both records belong to the same module.
    FindReplaceDialog& record() { return replace_ ? module_.ReplaceDialog : module_.FindDialog; }

    void take_fields(bool replace_all)
    {
        FindReplaceDialog& r = record();
        r.handle = handle_;
        r.find_text = plat::from_qstring(find_->text());
        if (replace_text_)
            r.replace_text = plat::from_qstring(replace_text_->text());
        r.whole_word = whole_word_->isChecked();
        r.match_case = match_case_->isChecked();
        // Only run_replace passes true; Find Next always stores false.
        r.replace_all = replace_all;
    }

    void run_replace(bool replace_all)
    {
        take_fields(replace_all);
        module_.ReplaceDialogReplace();
        // Reset after the call, so the stored record does not keep asking for Replace All once
        // that run is over.
        module_.ReplaceDialog.replace_all = false;
    }

    TQXDialogsModule& module_;
    bool replace_;
    plat::Hwnd handle_ = 0;
    QLineEdit* find_ = nullptr;
    QLineEdit* replace_text_ = nullptr;
    QCheckBox* whole_word_ = nullptr;
    QCheckBox* match_case_ = nullptr;
};

// The module's two windows; deleting the holder (with the module) closes them.
struct Windows {
    // A QPointer turns null if its window is deleted elsewhere, which lets the show routine build
    // a new one.
    QPointer<FindReplaceWindow> find;
    QPointer<FindReplaceWindow> replace;
    ~Windows()
    {
        // Deleting a null pointer does nothing, so a window that was never shown costs nothing
        // here.
        delete find.data();
        delete replace.data();
    }
};

// Precondition: views holds a Windows, as Install_Qt_Find_Replace_Dialogs puts there. An empty
// views gives null.
Windows* windows_of(TQXDialogsModule& module) { return static_cast<Windows*>(module.views.get()); }

}  // namespace

void Install_Qt_Find_Replace_Dialogs(TQXDialogsModule& module)
{
    // Replaces whatever views held. The old holder's destructor then deletes any windows it kept.
    module.views = std::make_shared<Windows>();
    // The routine keeps a reference to the module, so the module must outlive every call of it.
    module.show_find_replace = [&module](FindReplaceDialog& record, bool replace) {
        Windows* windows = windows_of(module);
        QPointer<FindReplaceWindow>& slot = replace ? windows->replace : windows->find;
        // Made on first show, or again after the window was deleted. It is parented to the module
        // owner's widget.
        if (!slot)
            slot = new FindReplaceWindow(module, replace, plat::widget_of(module.owner));
        slot->show_with(record);
    };
}

QDialog* Find_Replace_Window(TQXDialogsModule& module, bool replace)
{
    Windows* windows = windows_of(module);
    if (!windows)
        return nullptr;
    // Null until the window of that kind has been shown once.
    return replace ? windows->replace.data() : windows->find.data();
}

}  // namespace qx
