/*
 * Shows a TBuildShort_Form on the screen. The constructor builds one radio per short-form choice,
 * an example panel with two text labels and an options panel with two check boxes, each placed by
 * rectangles the form object gives. Every widget writes its change straight into the object, and
 * show_form copies the object's state back onto all widgets, so a radio click that changes
 * visibility, panel sizes or example text is redrawn at once. Install_Build_Short_Form_Dialog
 * makes this dialog the runner; a close other than Import ends the object with Close.
 */
#include "importer/tables/qt/build_short_form_dialog.h"

#include "importer/tables/qt/dialog_look.h"
#include "platform/qt/ansi_text.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace qx::imp {

namespace {

QFrame* panel(QWidget* parent)
{
    // A sunken frame used as parent of grouped widgets; its caller places it.
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

QLabel* label(const char* text, QWidget* parent, const FormRect& rect)
{
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    Place(l, rect);
    return l;
}

void hint(QWidget* control, ShortFormControl which)
{
    // The hint text comes from the form object and is converted for Qt here.
    control->setToolTip(plat::to_qstring(TBuildShort_Form::Hint(which)));
}

}  // namespace

BuildShortFormDialog::BuildShortFormDialog(TBuildShort_Form& form, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      form_(form)
{
    setWindowTitle(QString::fromLatin1(kBuildShortFormCaption));
    setFont(Dialog_Font());
    // Fixed to the form's client size so that the form's rectangles hold as given.
    setFixedSize(TBuildShort_Form::kClientWidth, TBuildShort_Form::kClientHeight);

    label("Select Short Form:", this, TBuildShort_Form::kModeLabel);
    QFrame* modes = panel(this);
    Place(modes, TBuildShort_Form::kModePanel);
    for (int i = 0; i < kShortFormChoices; ++i) {
        const auto choice = static_cast<ShortFormChoice>(i);
        auto* radio = new QRadioButton(QString::fromLatin1(TBuildShort_Form::Radio_Caption(choice)), modes);
        Place(radio, TBuildShort_Form::Radio_Rect(i));
        hint(radio, static_cast<ShortFormControl>(i));
        // Each click re-runs show_form, which sets every radio from the object, so the checked
        // radio is the one the object reports.
        connect(radio, &QRadioButton::clicked, this, [this, choice] {
            form_.Click_Radio(choice);
            show_form();
        });
        radios_[static_cast<std::size_t>(i)] = radio;
    }

    label("Example:", this, TBuildShort_Form::kExampleLabel);
    example_panel_ = panel(this);
    label("First line of address:", example_panel_, TBuildShort_Form::kAddressLabel);
    address_ = label("", example_panel_, TBuildShort_Form::kAddressStatic);
    label("Short Form:", example_panel_, TBuildShort_Form::kShortLabel);
    short_form_ = label("", example_panel_, TBuildShort_Form::kShortStatic);
    for (QLabel* shown : {address_, short_form_})
        shown->setFont(Dialog_Font(false));

    options_panel_ = panel(this);
    titles_ = new QCheckBox(QStringLiteral("Ignore Titles"), options_panel_);
    trailing_ = new QCheckBox(QStringLiteral("End with line break"), options_panel_);
    hint(trailing_, ShortFormControl::Trailing);
    // setChecked in show_form fires toggled as well, writing back the value just read from the
    // object.
    connect(titles_, &QCheckBox::toggled, this, [this](bool on) { form_.titles_checked = on; });
    connect(trailing_, &QCheckBox::toggled, this, [this](bool on) { form_.trailing_checked = on; });

    import_ = new QPushButton(QStringLiteral("&Import"), this);
    Place(import_, TBuildShort_Form::kImportButton);
    import_->setDefault(true);
    hint(import_, ShortFormControl::Import);
    connect(import_, &QPushButton::clicked, this, [this] {
        // Import_Click runs before accept, so the object already holds its result when the dialog
        // ends.
        form_.Import_Click();
        accept();
    });
    connect(this, &QDialog::rejected, this, [this] {
        // Escape or the close button reject the dialog; Close is called only when Import has not
        // already left the object with OK.
        if (form_.Modal_Result() != plat::ID_OK)
            form_.Close();
    });

    // The widgets take the object's state and geometry before the dialog is centred.
    show_form();
    Centre_Dialog(this, owner);
}

void BuildShortFormDialog::show_form()
{
    for (int i = 0; i < kShortFormChoices; ++i)
        radios_[static_cast<std::size_t>(i)]->setChecked(form_.Radio_Checked(static_cast<ShortFormChoice>(i)));
    titles_->setChecked(form_.titles_checked);
    trailing_->setChecked(form_.trailing_checked);
    titles_->setVisible(form_.Titles_Visible());
    trailing_->setVisible(form_.Trailing_Visible());
    Place(example_panel_, form_.Example_Panel());
    Place(options_panel_, form_.Options_Panel());
    Place(titles_, form_.Title_Box());
    Place(trailing_, form_.Trailing_Box());
    address_->setText(plat::to_qstring(form_.Address_Text()));
    short_form_->setText(plat::to_qstring(form_.Short_Form_Text()));
}

void Install_Build_Short_Form_Dialog()
{
    Set_Build_Short_Form_Runner([](TBuildShort_Form& form) {
        BuildShortFormDialog dialog(form, Owner_Widget(form.Owner()));
        // A dialog that ended without being accepted, with the object not at OK, is closed on the
        // object as well.
        if (dialog.exec() != QDialog::Accepted && form.Modal_Result() != plat::ID_OK)
            form.Close();
    });
}

}  // namespace qx::imp
