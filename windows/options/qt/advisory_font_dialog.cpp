// The advisory font dialog: its lists of faces, styles and sizes, the sample, and the choice read back.
#include "windows/options/qt/advisory_font_dialog.h"

#include "platform/qt/ansi_text.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

#include <algorithm>

namespace qx {

// Holds the dialog's four widgets behind one pointer so the header needs no list or label types.
// Each widget is created with the dialog as parent.
class AdvisoryFontDialog::Parts {
public:
    QListWidget* faces = nullptr;
    QListWidget* styles = nullptr;
    QListWidget* sizes = nullptr;
    QLabel* sample = nullptr;
};

// Builds a grid with captions in row 0, lists in row 1, the sample in row 2 and the buttons in row
// 3. It fills the faces and sizes, then selects the initial choice and draws the sample. Only
// after that are the list signals connected, so the setup selections run none of the handlers.
AdvisoryFontDialog::AdvisoryFontDialog(const AdvisoryFontChoice& initial, QWidget* parent)
    : QDialog(parent), parts_(new Parts)
{
    setWindowTitle(QStringLiteral("Font"));
    auto* grid = new QGridLayout(this);
    parts_->faces = new QListWidget(this);
    parts_->styles = new QListWidget(this);
    parts_->sizes = new QListWidget(this);
    // Each caption's mnemonic moves the focus to its list; a label without a buddy shows the "&" itself.
    const auto caption = [&](const char* text, QListWidget* list, int column) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setBuddy(list);
        grid->addWidget(label, 0, column);
    };
    caption("&Font:", parts_->faces, 0);
    caption("Font st&yle:", parts_->styles, 1);
    caption("&Size:", parts_->sizes, 2);
    parts_->faces->setObjectName(QStringLiteral("faces"));
    parts_->styles->setObjectName(QStringLiteral("styles"));
    parts_->sizes->setObjectName(QStringLiteral("sizes"));
    parts_->faces->setMinimumWidth(170);
    parts_->styles->setMaximumWidth(110);
    parts_->sizes->setMaximumWidth(60);
    grid->addWidget(parts_->faces, 1, 0);
    grid->addWidget(parts_->styles, 1, 1);
    grid->addWidget(parts_->sizes, 1, 2);
    parts_->sample = new QLabel(QStringLiteral("at which point"), this);
    parts_->sample->setObjectName(QStringLiteral("sample"));
    parts_->sample->setFrameShape(QFrame::StyledPanel);
    parts_->sample->setAlignment(Qt::AlignCenter);
    parts_->sample->setMinimumHeight(48);
    grid->addWidget(parts_->sample, 2, 0, 1, 3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    grid->addWidget(buttons, 3, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    for (const QString& family : QFontDatabase::families())
        parts_->faces->addItem(family);
    // Sizes 6 to 18 go in as rows 0 to 12, so a size is always its row plus 6. The preselection
    // below and choice() both rely on this offset.
    for (int size = 6; size <= 18; ++size)
        parts_->sizes->addItem(QString::number(size));
    // Refills the styles for the current face and keeps the wanted style if the face has it,
    // matched ignoring case. Otherwise it selects the first style. With no current face, or a face
    // with no listed styles, Regular and Bold are offered instead.
    const auto fill_styles = [this](const QString& wanted) {
        parts_->styles->clear();
        const QString family = parts_->faces->currentItem() ? parts_->faces->currentItem()->text() : QString();
        QStringList styles = QFontDatabase::styles(family);
        if (styles.isEmpty())
            styles << QStringLiteral("Regular") << QStringLiteral("Bold");
        parts_->styles->addItems(styles);
        const auto found = parts_->styles->findItems(wanted, Qt::MatchFixedString);
        parts_->styles->setCurrentItem(found.isEmpty() ? parts_->styles->item(0) : found.front());
    };
    // Builds the sample font from choice(), so the sample shows exactly what OK would return. Bold
    // and italic are read from words in the style name, so "Bold Italic" sets both and "Regular"
    // sets neither.
    const auto show_sample = [this] {
        const AdvisoryFontChoice c = choice();
        QFont f(plat::to_qstring(c.name));
        f.setPointSize(c.size);
        f.setBold(c.style.find("Bold") != std::string::npos || c.style.find("bold") != std::string::npos);
        f.setItalic(c.style.find("Italic") != std::string::npos || c.style.find("italic") != std::string::npos);
        parts_->sample->setFont(f);
    };
    // A face this machine does not list (a stored "System") stays the choice until another is picked:
    // preselecting some other face would change the font on a bare OK.
    const QString current_face = plat::to_qstring(initial.name);
    auto faces = parts_->faces->findItems(current_face, Qt::MatchFixedString);
    if (faces.isEmpty() && !current_face.isEmpty()) {
        parts_->faces->insertItem(0, current_face);
        faces = parts_->faces->findItems(current_face, Qt::MatchFixedString);
    }
    parts_->faces->setCurrentItem(faces.isEmpty() ? parts_->faces->item(0) : faces.front());
    fill_styles(plat::to_qstring(initial.style));
    // An out-of-range stored size is clamped first. For example, 4 becomes 6 and selects row 0,
    // and 24 becomes 18 and selects row 12.
    parts_->sizes->setCurrentRow(std::clamp(initial.size, 6, 18) - 6);
    show_sample();
    // The style selected before the face changed is handed to fill_styles, so it is kept whenever
    // the new face also has it.
    connect(parts_->faces, &QListWidget::currentRowChanged, this, [=, this] {
        const QString style = parts_->styles->currentItem() ? parts_->styles->currentItem()->text() : QString();
        fill_styles(style);
        show_sample();
    });
    connect(parts_->styles, &QListWidget::currentRowChanged, this, show_sample);
    connect(parts_->sizes, &QListWidget::currentRowChanged, this, show_sample);
}

// Reads the current selections. The name is cut to 31 characters and the style to 32. With no size
// row selected the size falls back to 10. A field whose list has no current item keeps its default
// value.
AdvisoryFontChoice AdvisoryFontDialog::choice() const
{
    AdvisoryFontChoice c;
    if (auto* item = parts_->faces->currentItem())
        c.name = plat::from_qstring(item->text()).substr(0, 31);
    if (auto* item = parts_->styles->currentItem())
        c.style = plat::from_qstring(item->text()).substr(0, 32);
    c.size = parts_->sizes->currentRow() >= 0 ? parts_->sizes->currentRow() + 6 : 10;
    return c;
}

}  // namespace qx
