/*
 * Shows a TCSVFields_Form as a fixed-size Qt dialog: a note panel, then one caption and one
 * editable combo box per mapping role, each listing the form's items, and an OK button. Every user
 * action goes straight to the form: a pick calls Choose_Item, each typed edit calls Type_Text, and
 * OK calls OK_buttonClick. The form's Modal_Result then decides whether the dialog accepts.
 * Install_Csv_Fields_Dialog registers a runner that builds the dialog over a form, runs it modally
 * and closes the form unless the result is ID_OK.
 */
#include "importer/tables/qt/csv_fields_dialog.h"

#include "core/strings/string_table.h"
#include "importer/tables/qt/dialog_look.h"
#include "platform/qt/ansi_text.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx::imp {

namespace {

constexpr int kClientWidth = 360;
constexpr int kClientHeight = 388;
constexpr FormRect kNotePanel{8, 8, 344, 44};
constexpr FormRect kSourcePanel{8, 60, 344, 282};
constexpr FormRect kOkButton{142, 352, 75, 25};
constexpr int kRowTop = 30;
constexpr int kRowStep = 31;
constexpr std::size_t kNoteLimit = 255;

}  // namespace

CsvFieldsDialog::CsvFieldsDialog(TCSVFields_Form& form, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      form_(form)
{
    setWindowTitle(QString::fromLatin1(kFieldMappingsCaption));
    setFont(Dialog_Font());
    setFixedSize(kClientWidth, kClientHeight);

    auto* note_panel = new QFrame(this);
    Place(note_panel, kNotePanel);
    Paint_Background(note_panel, kWizardNoteColour);
    std::string text = res_string(kStrMappingNote);
    // The cut is made on the raw resource string, before conversion to QString, so the limit
    // counts bytes of that text.
    if (text.size() > kNoteLimit)
        text.resize(kNoteLimit);
    note_ = new QLabel(plat::to_qstring(text), note_panel);
    note_->setAlignment(Qt::AlignCenter);
    // The label sits 4 pixels in from the sides and 2 from the top and bottom, so inside the
    // 344x44 panel it is 336x40.
    note_->setGeometry(4, 2, kNotePanel.width - 8, kNotePanel.height - 4);
    Paint_Background(note_, kWizardNoteColour);

    auto* source = new QFrame(this);
    source->setFrameShape(QFrame::StyledPanel);
    Place(source, kSourcePanel);
    auto* destination_title = new QLabel(QStringLiteral("Destination"), source);
    destination_title->setGeometry(8, 6, 130, 18);
    destination_title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* source_title = new QLabel(QStringLiteral("Source"), source);
    source_title->setGeometry(146, 6, 188, 18);

    // Built once and given to every combo, so all rows offer the same items in the form's order
    // and an index names the same column in each row.
    QStringList items;
    for (const std::string& item : form.Items())
        items << plat::to_qstring(item);
    for (int k = 0; k < kMappingRoles; ++k) {
        const auto role = static_cast<MappingRole>(k);
        // Worked example: role 0 sits at 30, role 1 at 61 and role 2 at 92.
        const int top = kRowTop + kRowStep * k;
        auto* caption = new QLabel(QString::fromLatin1(Role_Caption(role)), source);
        caption->setFrameShape(QFrame::Panel);
        caption->setFrameShadow(QFrame::Sunken);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setGeometry(8, top, 130, 24);
        auto* combo = new QComboBox(source);
        combo->setEditable(true);
        // NoInsert keeps typed text out of the list, so item indexes stay aligned with
        // form.Items().
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setFont(Dialog_Font(false));
        combo->addItems(items);
        combo->setGeometry(146, top, 188, 24);
        const TCSVFields_Form::Combo& box = form.Box(role);
        // The index is set before the edit text because setCurrentIndex replaces the edit text
        // with the item's; the form's stored text must come second to be the one shown.
        combo->setCurrentIndex(box.item_index);
        combo->setEditText(plat::to_qstring(box.text));
        // activated and textEdited fire only on user actions, not on the setCurrentIndex and
        // setEditText above, so filling the rows does not call back into the form.
        connect(combo, &QComboBox::activated, this, [this, role](int index) { form_.Choose_Item(role, index); });
        connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                [this, role](const QString& typed) { form_.Type_Text(role, plat::from_qstring(typed)); });
        combos_[static_cast<std::size_t>(k)] = combo;
    }

    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    Place(ok_, kOkButton);
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] {
        // The dialog closes only when the form has set ID_OK; otherwise it stays open as the form
        // left it.
        form_.OK_buttonClick();
        if (form_.Modal_Result() == plat::ID_OK)
            accept();
    });
    // Rejection covers the window's close button and Escape; the form is closed unless it already
    // reached ID_OK.
    connect(this, &QDialog::rejected, this, [this] {
        if (form_.Modal_Result() != plat::ID_OK)
            form_.Close();
    });
    Centre_Dialog(this, owner);
}

void Install_Csv_Fields_Dialog()
{
    // The dialog lives on the stack for the length of exec, and any outcome other than ID_OK
    // closes the form.
    Set_Csv_Fields_Runner([](TCSVFields_Form& form) {
        CsvFieldsDialog dialog(form, Owner_Widget(form.Owner()));
        dialog.exec();
        if (form.Modal_Result() != plat::ID_OK)
            form.Close();
    });
}

}  // namespace qx::imp
