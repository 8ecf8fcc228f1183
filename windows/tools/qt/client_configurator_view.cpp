/*
 * Builds the Qt dialog for a TClientConfigForm and keeps it a thin mirror of that form. Each click
 * or choice is passed to a form method and then followed by refresh, which rewrites every widget
 * from the form's public state, including which panels and tabs are visible. The form drives the
 * dialog back through three callbacks, on_filled, on_bring_forward and on_close, which the
 * constructor installs and the destructor clears. While the view exists, the form's native handle
 * points to it. The OK, Cancel and Help buttons and the U, T and F1 keys are all decided by the
 * form.
 */
#include "windows/tools/qt/tool_window_views.h"

#include "core/hints/qt/hint_from_res.h"
#include "platform/qt/ansi_text.h"
#include "platform/window/window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qx {

namespace {

// Programs carry no icon of their own here: every executable shows the desktop's generic one.
QPixmap application_icon(const QWidget* widget)
{
    // Prefers the theme's executable icon and uses the style's desktop icon when the theme has
    // none.
    const QIcon fallback = widget->style()->standardIcon(QStyle::SP_DesktopIcon);
    return QIcon::fromTheme(QStringLiteral("application-x-executable"), fallback).pixmap(32, 32);
}

QLineEdit* read_only_edit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

QComboBox* drop_down(const std::vector<std::string>& items, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    for (const std::string& item : items)
        combo->addItem(plat::to_qstring(item));
    return combo;
}

void show_check(QCheckBox* box, const CheckState& state)
{
    // Writes the form's checked and enabled state with the box's signals blocked, so refresh stays
    // a one-way copy from the form.
    const QSignalBlocker quiet(box);
    box->setChecked(state.checked);
    box->setEnabled(state.enabled);
}

void show_combo(QComboBox* combo, const ComboState& state)
{
    const QSignalBlocker quiet(combo);
    // The items are rebuilt only when their number changes. With the same count, the existing
    // texts stay and only the selection moves to the form's index.
    if (combo->count() != static_cast<int>(state.items.size())) {
        combo->clear();
        for (const std::string& item : state.items)
            combo->addItem(plat::to_qstring(item));
    }
    combo->setCurrentIndex(state.index);
}

}  // namespace

ClientConfiguratorView::ClientConfiguratorView(TClientConfigForm& form) : form_(form)
{
    setWindowTitle(QStringLiteral("Client Configurator"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Registers this widget as the native window behind the form's handle, if the form has one;
    // the destructor undoes this.
    if (form_.handle())
        plat::set_window_native(form_.handle(), this);

    // Application panel.
    auto* application = new QFrame(this);
    application->setFrameShape(QFrame::StyledPanel);
    application_icon_ = new QLabel(application);
    application_icon_->setPixmap(application_icon(this));
    application_edit_ = read_only_edit(application);
    use_ = new QCheckBox(QStringLiteral("Use Quillex With This Application"), application);
    Set_Hint_From_Res(use_, kStrUseQuillexHint);
    auto* application_grid = new QGridLayout(application);
    application_grid->addWidget(application_icon_, 0, 0, 2, 1, Qt::AlignTop);
    application_grid->addWidget(new QLabel(QStringLiteral("Current Application:"), application), 0, 1);
    application_grid->addWidget(application_edit_, 0, 2);
    application_grid->addWidget(use_, 1, 1, 1, 2);
    application_grid->setColumnStretch(2, 1);

    // Positioning panel.
    positioning_ = new QFrame(this);
    static_cast<QFrame*>(positioning_)->setFrameShape(QFrame::StyledPanel);
    follows_ = new QCheckBox(QStringLiteral("Quillex Follows Application Automatically"), positioning_);
    docking_ = new QCheckBox(QStringLiteral("Dock To Current Window:"), positioning_);
    title_edit_ = read_only_edit(positioning_);
    Set_Hint_From_Res(follows_, kStrUseQuillexHint + 10);
    Set_Hint_From_Res(docking_, kStrUseQuillexHint + 20);
    auto* positioning_grid = new QGridLayout(positioning_);
    positioning_grid->addWidget(follows_, 0, 0, 1, 2);
    positioning_grid->addWidget(docking_, 1, 0);
    positioning_grid->addWidget(title_edit_, 1, 1);
    positioning_grid->setColumnStretch(1, 1);

    // Appearance.
    auto* appearance_box = new QGroupBox(QStringLiteral("Appearance"), this);
    appearance_panel_ = appearance_box;
    auto* appearance_grid = new QGridLayout(appearance_box);
    // One labelled drop-down per appearance setting, built from Appearance_Spec. The label is the
    // combo's buddy, so any shortcut on the label moves focus to the combo.
    for (int i = 0; i < kAppearanceCount; ++i) {
        const ComboSpec& spec = Appearance_Spec(static_cast<AppearanceCombo>(i));
        auto* label = new QLabel(QString::fromLatin1(spec.label), appearance_box);
        appearance_[i] = drop_down(spec.items, appearance_box);
        label->setBuddy(appearance_[i]);
        Set_Hint_From_Res(label, spec.hint);
        Set_Hint_From_Res(appearance_[i], spec.hint);
        appearance_grid->addWidget(label, i, 0, Qt::AlignRight);
        appearance_grid->addWidget(appearance_[i], i, 1);
        // activated fires only on the user's choice. The lambda captures i so the form knows which
        // setting changed, and refresh then shows what the form made of it.
        connect(appearance_[i], &QComboBox::activated, this,
                [this, i](int index) {
                    form_.Appearance_Change(static_cast<AppearanceCombo>(i), index);
                    refresh();
                });
    }

    // Linking: the user page and the technical page, tabs hidden until asked for.
    auto* linking_box = new QGroupBox(QStringLiteral("Linking"), this);
    linking_ = linking_box;
    pages_ = new QTabWidget(linking_box);
    // Document mode gives the tabs a frameless look. refresh decides whether the tab bar is shown
    // and which page is current.
    pages_->setDocumentMode(true);
    auto* user_page = new QWidget(pages_);
    focus_panel_ = new QFrame(user_page);
    static_cast<QFrame*>(focus_panel_)->setFrameShape(QFrame::StyledPanel);
    auto* focus_icon = new QLabel(focus_panel_);
    focus_icon->setPixmap(application_icon(this));
    focus_edit_ = read_only_edit(focus_panel_);
    auto* focus_row = new QHBoxLayout(focus_panel_);
    focus_row->addWidget(focus_icon);
    focus_row->addWidget(new QLabel(QStringLiteral("Current Focus:"), focus_panel_));
    focus_row->addWidget(focus_edit_, 1);
    suspend_ = new QCheckBox(QStringLiteral("Suspend Linking"), user_page);
    caps_ = new QCheckBox(QStringLiteral("Disable Capitalization For Current Focus"), user_page);
    spacing_ = new QCheckBox(QStringLiteral("Disable Spacing For Current Focus"), user_page);
    ctrl_space_ = new QCheckBox(QStringLiteral("Disable Control Space For Current Focus"), user_page);
    Set_Hint_From_Res(suspend_, 3120);
    Set_Hint_From_Res(caps_, 3130);
    Set_Hint_From_Res(spacing_, 3140);
    Set_Hint_From_Res(ctrl_space_, 3150);
    auto* user_layout = new QVBoxLayout(user_page);
    user_layout->addWidget(focus_panel_);
    for (QCheckBox* box : {suspend_, caps_, spacing_, ctrl_space_})
        user_layout->addWidget(box);
    user_layout->addStretch(1);

    technical_page_ = new QWidget(pages_);
    auto* technical_grid = new QGridLayout(technical_page_);
    for (int i = 0; i < kTechnicalCount; ++i) {
        const ComboSpec& spec = Technical_Spec(static_cast<TechnicalCombo>(i));
        auto* label = new QLabel(QString::fromLatin1(spec.label), technical_page_);
        technical_[i] = drop_down(spec.items, technical_page_);
        label->setBuddy(technical_[i]);
        // Technical combos fill five rows per pair of grid columns: i = 7 goes to row 2, with its
        // label in grid column 2 and its combo in column 3.
        technical_grid->addWidget(label, i % 5, (i / 5) * 2, Qt::AlignRight);
        technical_grid->addWidget(technical_[i], i % 5, (i / 5) * 2 + 1);
        connect(technical_[i], &QComboBox::activated, this,
                [this, i](int index) {
                    form_.Technical_Change(static_cast<TechnicalCombo>(i), index);
                    refresh();
                });
    }
    pages_->addTab(user_page, QStringLiteral("User Preferences"));
    pages_->addTab(technical_page_, QStringLiteral("Technical Preferences"));
    auto* linking_layout = new QVBoxLayout(linking_box);
    linking_layout->addWidget(pages_);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    help_ = new QPushButton(QStringLiteral("Help"), this);
    ok_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(application);
    layout->addWidget(positioning_);
    layout->addWidget(appearance_box);
    layout->addWidget(linking_box);
    layout->addLayout(buttons);
    // The fixed-size constraint resizes the dialog to its contents whenever refresh shows or hides
    // a panel.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Each check box passes the user's new state to the form. refresh then copies back whatever
    // the form decided, which can differ from the click.
    connect(use_, &QCheckBox::clicked, this, [this](bool on) {
        form_.useQuillexCheckBoxClick(on);
        refresh();
    });
    connect(follows_, &QCheckBox::clicked, this,
            [this](bool on) {
        form_.quillexFollowsApplicationCheckBoxClick(on);
        refresh();
    });
    connect(docking_, &QCheckBox::clicked, this, [this](bool on) {
        form_.automaticDockingCheckBoxClick(on);
        refresh();
    });
    connect(suspend_, &QCheckBox::clicked, this, [this](bool on) {
        form_.suspendLinkingCheckBoxClick(on);
        refresh();
    });
    connect(caps_, &QCheckBox::clicked, this, [this](bool on) {
        form_.disableCapitalizationCheckBoxClick(on);
        refresh();
    });
    connect(spacing_, &QCheckBox::clicked, this, [this](bool on) {
        form_.disableSpacingCheckBoxClick(on);
        refresh();
    });
    connect(ctrl_space_, &QCheckBox::clicked, this,
            [this](bool on) {
        form_.disableControlSpaceCheckBoxClick(on);
        refresh();
    });
    // These buttons only call the form; the dialog ends when the form fires on_close.
    connect(ok_, &QPushButton::clicked, this, [this] { form_.okButtonClick(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { form_.cancelButtonClick(); });
    connect(help_, &QPushButton::clicked, this, [this] { form_.helpAction(); });

    // These callbacks let the form refill, raise or close this view. Each one captures this, which
    // is why the destructor clears them.
    form_.on_filled = [this] { refresh(); };
    form_.on_bring_forward = [this] {
        raise();
        activateWindow();
    };
    // The form's close ends the dialog as accepted.
    form_.on_close = [this] { done(QDialog::Accepted); };
    // First fill from the form's current state.
    refresh();
}

ClientConfiguratorView::~ClientConfiguratorView()
{
    form_.on_filled = nullptr;
    form_.on_bring_forward = nullptr;
    form_.on_close = nullptr;
    // Unlinks the handle only if it still points to this view, leaving any later registration in
    // place.
    if (form_.handle() && plat::window_native(form_.handle()) == this)
        plat::set_window_native(form_.handle(), nullptr);
}

// Rewrites every widget from the form on each call, so any kind of change to the form's state can
// be followed by one refresh.
void ClientConfiguratorView::refresh()
{
    // The programs go by their files' names, as they are written; a window's title is the window system's text.
    application_edit_->setText(plat::path_to_qstring(form_.top().window.exe));
    title_edit_->setText(plat::to_qstring(form_.top().title));
    focus_edit_->setText(plat::path_to_qstring(form_.focus().window.exe));
    show_check(use_, form_.use_quillex);
    show_check(follows_, form_.follows);
    show_check(docking_, form_.docking);
    for (int i = 0; i < kAppearanceCount; ++i)
        show_combo(appearance_[i], form_.appearance[i]);
    show_check(suspend_, form_.suspend_linking);
    show_check(caps_, form_.disable_caps);
    show_check(spacing_, form_.disable_spacing);
    show_check(ctrl_space_, form_.disable_ctrl_space);
    for (int i = 0; i < kTechnicalCount; ++i)
        show_combo(technical_[i], form_.technical[i]);
    // The technical page's tooltip is taken from the form's technical_hint.
    technical_page_->setToolTip(plat::to_qstring(form_.technical_hint()));
    positioning_->setVisible(form_.positioning_visible);
    appearance_panel_->setVisible(form_.appearance_visible);
    linking_->setVisible(form_.linking_visible);
    focus_panel_->setVisible(form_.focus_panel_visible);
    // Only the tab bar is hidden and the pages stay. technical_page selects page 1, the technical
    // page, or page 0, the user page.
    pages_->tabBar()->setVisible(form_.tabs_visible);
    pages_->setCurrentIndex(form_.technical_page ? 1 : 0);
}

void ClientConfiguratorView::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers m = event->modifiers();
    int vk = 0;
    // Only F1, U and T are offered to the form, as key codes: Qt's F1 becomes 112, and U and T
    // become their letters. Ctrl, Alt and Shift are passed separately.
    if (event->key() == Qt::Key_F1)
        vk = 112;
    else if (event->key() == Qt::Key_U || event->key() == Qt::Key_T)
        vk = event->key() == Qt::Key_U ? 'U' : 'T';
    // When the form handles the key, the event stops here; otherwise the dialog's usual key
    // handling runs.
    if (vk && form_.Action_Key(vk, m & Qt::ControlModifier, m & Qt::AltModifier, m & Qt::ShiftModifier))
        return;
    CentredDialog::keyPressEvent(event);
}

void ClientConfiguratorView::reject()
{
    // A reject, such as from Esc, ends the dialog directly once the form is closed. Before that,
    // it is turned into the form's Cancel.
    if (form_.closed())
        CentredDialog::reject();
    else
        form_.cancelButtonClick();  // its close ends the dialog
}

}  // namespace qx
