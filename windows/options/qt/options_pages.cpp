// The options dialog's thirteen pages: each page's controls, what shows the object's state on them, and the
// small layout helpers they are built with.
#include "windows/options/qt/options_view.h"

#include "core/hints/qt/hint_from_res.h"
#include "core/tables/decor.h"
#include "platform/qt/ansi_text.h"
#include "windows/options/qt/option_pictures.h"
#include "windows/options/qt/options_view_internal.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qx {

namespace {

// The colour and font pages' sample table: wide enough for its row numbers, short forms and the longest sample
// phrase ("attention was drawn to") in the bold advisory font.
constexpr int kSampleTableWidth = 272;

// Colours a sample control with background and a text colour chosen against it. Base and Text are
// set for a line edit, and Window and WindowText for a label. Auto-fill makes the widget paint its
// own background. A widget of any other type gets the colours but no text.
void paint_label(QWidget* label, plat::ColorRef background, const QString& text)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::Base, qcolor(background));
    pal.setColor(QPalette::Window, qcolor(background));
    pal.setColor(QPalette::Text, qcolor(Contrast_Text_Color(background)));
    pal.setColor(QPalette::WindowText, qcolor(Contrast_Text_Color(background)));
    label->setPalette(pal);
    label->setAutoFillBackground(true);
    if (auto* edit = qobject_cast<QLineEdit*>(label)) {
        edit->setText(text);
        // After setText the cursor sits at the end. Moving it to 0 shows the start of a sample
        // that is wider than its field.
        edit->setCursorPosition(0);
    }
    else if (auto* l = qobject_cast<QLabel*>(label))
        l->setText(text);
}

// A control with its picture before it.
QWidget* pictured(QWidget* parent, OptionPicture kind, QWidget* control)
{
    // The control is moved into the row and given all the spare width with stretch 1, so the
    // picture keeps its fixed width.
    auto* row = new QWidget(parent);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Make_Option_Picture(kind, row));
    l->addWidget(control, 1);
    return row;
}

// A control standing in line with the pictured ones.
QWidget* in_line(QWidget* parent, QWidget* control)
{
    auto* row = new QWidget(parent);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    auto* blank = new QWidget(row);
    // The blank is as wide as a picture, measured from one made inside it. A control placed with
    // in_line therefore starts at the same x as a control beside a picture.
    blank->setFixedWidth(Make_Option_Picture(OptionPicture::save, blank)->width());
    l->addWidget(blank);
    l->addWidget(control, 1);
    return row;
}

// Every page is a vertical box. finish() and the pages that cast page->layout() to QVBoxLayout
// depend on this.
QWidget* new_page()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(2);
    return page;
}
// The closing stretch keeps the panels packed at the top. Call it last, and only on a page made by
// new_page.
void finish(QWidget* page) { static_cast<QVBoxLayout*>(page->layout())->addStretch(1); }
QVBoxLayout* column(QWidget* frame)
{
    auto* l = new QVBoxLayout(frame);
    l->setContentsMargins(10, 3, 10, 3);
    l->setSpacing(2);
    return l;
}
QGridLayout* grid(QWidget* frame)
{
    auto* g = new QGridLayout(frame);
    g->setContentsMargins(10, 3, 10, 3);
    g->setVerticalSpacing(2);
    return g;
}

}  // namespace

// Each check box is made from its own field of c. The icon bar gets a picture just like the three
// lists.
QWidget* OptionsView::page_elements()
{
    QWidget* page = new_page();
    auto& c = dialog_.c;
    QWidget* visible = panel(page, "Visible_elements_panel", "Visible Screen Elements:", 2305);
    auto* l = column(visible);
    l->addWidget(pictured(visible, OptionPicture::word_list,
                          check_box(visible, "id_Word_visible", "  &Word Advisory", c.word_visible)));
    l->addWidget(pictured(visible, OptionPicture::phrase_list,
                          check_box(visible, "id_Phrase_visible", "  &Phrase Advisory", c.phrase_visible)));
    l->addWidget(pictured(visible, OptionPicture::glossary_list,
                          check_box(visible, "id_GlosList_visible", "  &Glossary List ", c.glossary_visible)));
    l->addWidget(pictured(visible, OptionPicture::toolbar,
                          check_box(visible, "id_Toolbar_visible", "  &Icon Bar", c.toolbar_visible)));
    QWidget* top = panel(page, "OnTop_Panel", "Quillex with a Client Application:", 2306);
    column(top)->addWidget(check_box(top, "AlwaysOnTop_checkbox", "  &Always on Top", c.always_on_top));
    finish(page);
    return page;
}

// Both groups use each radio's index as its id. Alignment runs 0 to 3 as Top, Bottom, Left, Right,
// and order runs 0 to 5 in the order of orders[]. These ids are the values the sketch and the
// refresh read as align_item and order_item.
QWidget* OptionsView::page_layout()
{
    QWidget* page = new_page();
    auto& c = dialog_.c;
    QWidget* frame = panel(page, "AdvLayoutPanel", "Advisory Alignment and Order:", 2300);
    auto* row = new QHBoxLayout(frame);
    auto* align_box = new QFrame(frame);
    auto* order_box = new QFrame(frame);
    auto* al = new QVBoxLayout(align_box);
    auto* ol = new QVBoxLayout(order_box);
    al->addWidget(new QLabel(QStringLiteral("Alignment"), align_box));
    ol->addWidget(new QLabel(QStringLiteral("Order"), order_box));
    auto* align = new QButtonGroup(frame);
    auto* order = new QButtonGroup(frame);
    const char* aligns[] = {"Top", "Bottom", "Left", "Right"};
    const char* orders[] = {"PWG", "PGW", "WPG", "WGP", "GPW", "GWP"};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(q(aligns[i]), align_box);
        name(r, std::string("AdvAlign_") + aligns[i]);
        align->addButton(r, i);
        al->addWidget(r);
    }
    for (int i = 0; i < 6; ++i) {
        auto* r = new QRadioButton(q(orders[i]), order_box);
        name(r, std::string("AdvOrder_") + orders[i]);
        order->addButton(r, i);
        ol->addWidget(r);
    }
    al->addStretch(1);
    ol->addStretch(1);
    auto* sketch = Make_Layout_Sketch(dialog_, frame);
    name(sketch, "AdvPicture");
    row->addWidget(align_box);
    row->addWidget(order_box);
    row->addWidget(sketch, 0, Qt::AlignTop);
    // A click in either group sends both current ids, so AdvLayoutChange always gets the full
    // pair. checkedId is -1 for a group with nothing checked yet.
    const auto changed = [this, align, order] {
        if (!refreshing_)
            dialog_.AdvLayoutChange(align->checkedId(), order->checkedId());
    };
    connect(align, &QButtonGroup::idClicked, this, changed);
    connect(order, &QButtonGroup::idClicked, this, changed);
    // Checks the buttons for the stored items, then repaints the sketch so it follows the new
    // state. An id with no button leaves that group as it was.
    on_refresh([align, order, sketch, &c] {
        if (auto* b = align->button(c.align_item))
            b->setChecked(true);
        if (auto* b = order->button(c.order_item))
            b->setChecked(true);
        sketch->update();
    });
    finish(page);
    return page;
}

QWidget* OptionsView::page_advisories()
{
    QWidget* page = new_page();
    auto& c = dialog_.c;
    QWidget* hor = panel(page, "HorizontalLayoutPanel", "Horizontal advisories:");
    auto* hg = grid(hor);
    // The row counts take grid rows 0 to 2, each with a picture in column 2 beside its edit.
    labelled_edit(hor, hg, 0, "Advisory &Lines:", "id_Advisory_lines", c.advisory_lines, 2310);
    hg->addWidget(Make_Option_Picture(OptionPicture::lower_layout, hor), 0, 2);
    QWidget* ver = panel(page, "VerticalLayoutPanel", "Vertical advisories:");
    auto* vg = grid(ver);
    labelled_edit(ver, vg, 0, "&Word Advisory Lines:", "id_Word_SA_rows", c.word_rows, 2311);
    labelled_edit(ver, vg, 1, "&Phrase Advisory Lines:", "id_Phrase_SA_rows", c.phrase_rows, 2312);
    labelled_edit(ver, vg, 2, "Glossary &List Lines:", "id_Glossary_SA_rows", c.glossary_rows, 2313);
    vg->addWidget(Make_Option_Picture(OptionPicture::word_list, ver), 0, 2);
    vg->addWidget(Make_Option_Picture(OptionPicture::phrase_list, ver), 1, 2);
    vg->addWidget(Make_Option_Picture(OptionPicture::glossary_list, ver), 2, 2);
    QWidget* letters = panel(page, "MinimumLettersPanel", "Minimum number of letters per word:");
    auto* lg = grid(letters);
    labelled_edit(letters, lg, 0, "In Word &Glossary:", "id_Min_Glossary_word", c.min_glossary_word, 2314);
    labelled_edit(letters, lg, 1, "In Word &Advisory:", "id_Min_Advisory_word", c.min_advisory_word, 2315);
    QWidget* order = panel(page, "PhraseOrder_panel", "&Order of entries in phrase advisory:");
    auto* ol = column(order);
    ol->addWidget(check_box(order, "id_Sort_by_Length", "&Sort by short-code length", c.sort_by_length, 2316));
    ol->addWidget(check_box(order, "id_Sort_by_alphab", "&Sort by short-code alphabetically", c.sort_by_alphab, 2317));
    finish(page);
    return page;
}

QWidget* OptionsView::page_usage()
{
    QWidget* page = new_page();
    auto& c = dialog_.c;
    QWidget* start = panel(page, "StartQX_panel", "Start Quillex:");
    auto* sl = column(start);
    auto* client = new QRadioButton(QStringLiteral("   In &Client layout"), start);
    auto* editor = new QRadioButton(QStringLiteral("   With &Built-in Editor "), start);
    name(client, "StartWithClientLayout_radio");
    name(editor, "StartWithBuiltInEditor_radio");
    Set_Hint_From_Res(client, 2320);
    Set_Hint_From_Res(editor, 2321);
    sl->addWidget(pictured(start, OptionPicture::lower_layout, client));
    sl->addWidget(pictured(start, OptionPicture::editor, editor));
    // Only the client button writes start_client_layout: checked means client, unchecked means the
    // editor. The refreshing_ guard stops the refresh's setChecked from writing the flag back.
    connect(client, &QRadioButton::toggled, this, [this, &c](bool on) {
        if (!refreshing_)
            c.start_client_layout = on;
    });
    // Checks whichever button matches the flag.
    on_refresh([client, editor, &c] {
        (c.start_client_layout ? client : editor)->setChecked(true);
    });
    sl->addWidget(pictured(start, OptionPicture::globally,
                           check_box(start, "UseQXGlobally_CheckBox", "   Use Quillex globally", c.use_globally, 2326)));
    sl->addWidget(pictured(start, OptionPicture::typo, check_box(start, "CorrectTypos_checkBox",
                                                                 "   Enable typo corrections", c.correct_typos, 2325)));
    QWidget* save = panel(page, "SaveOptions", "Save Options:");
    auto* vl = column(save);
    vl->addWidget(pictured(save, OptionPicture::save,
                           check_box(save, "SaveEditor_checkbox", "   Prompt to save &Editor", c.save_editor, 2322)));
    // in_line puts the log box at the same indent as the pictured editor box above it.
    vl->addWidget(in_line(save, check_box(save, "SaveLog_checkBox", "   Prompt &for Logs", c.save_log, 2324)));
    finish(page);
    return page;
}

QWidget* OptionsView::page_markers()
{
    QWidget* page = new_page();
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    auto* row = new QHBoxLayout;
    auto* buttons = new QVBoxLayout;
    auto* defaults = new QLabel(QStringLiteral("Set Default Options:"), page);
    auto* qx_button = new QPushButton(QStringLiteral("&Quillex Options"), page);
    auto* classic = new QPushButton(QStringLiteral("&Classic Options"), page);
    name(qx_button, "DefaultQX_button");
    name(classic, "Classic_button");
    Set_Hint_From_Res(qx_button, 2331);
    Set_Hint_From_Res(classic, 2330);
    // The two default buttons call the dialog's handlers directly, with no refreshing_ guard.
    connect(qx_button, &QPushButton::clicked, this, [this] { dialog_.DefaultQX_buttonClick(); });
    connect(classic, &QPushButton::clicked, this, [this] { dialog_.Classic_buttonClick(); });
    buttons->addWidget(defaults);
    buttons->addWidget(qx_button);
    buttons->addWidget(classic);
    buttons->addStretch(1);
    auto* grid = new QVBoxLayout;
    auto* own = new QLabel(QStringLiteral("Set Your Own Options:"), page);
    Set_Hint_From_Res(own, 2332);
    grid->addWidget(own);
    // The marker options are drawn into a 285 by 262 placeholder beside the default buttons, with
    // the same hint as its caption.
    QWidget* holder = place_holder(page, "Markers_Panel", OptionPlace::markers, 285, 262);
    Set_Hint_From_Res(holder, 2332);
    grid->addWidget(holder);
    row->addLayout(buttons);
    row->addLayout(grid);
    layout->addLayout(row);
    finish(page);
    return page;
}

QWidget* OptionsView::page_automatic()
{
    QWidget* page = new_page();
    auto& c = dialog_.c;
    QWidget* spacing = panel(page, "AutoSpacing_panel", "Automatic &Spacing:", 2335);
    auto* g = grid(spacing);
    QCheckBox* enable = check_box(spacing, "Auto_space_Checkbox", "  Enable Automatic Spacing", c.auto_space, 2336);
    // These boxes also reach a dialog handler. clicked is used, and setChecked does not emit it,
    // so a refresh never calls the handler.
    connect(enable, &QCheckBox::clicked, this, [this](bool on) { dialog_.Auto_space_CheckboxClick(on); });
    g->addWidget(enable, 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Specify the number of spaces:"), spacing), 1, 0, 1, 4);
    const char* labels[6] = {"after Periods", "after Commas", "after Colons", "after Semi-colons",
                             "after Question marks", "after Exclamation marks"};
    const char* names[6] = {"id_SpaceAfterDot",  "id_SpaceAfterComma",    "id_SpaceAfterColon",
                            "id_SpaceAfterSemi", "id_SpaceAfterQuestion", "id_SpaceAfterExclam"};
    for (int i = 0; i < 6; ++i) {
        QLineEdit* e = edit(spacing, names[i], c.spaces[static_cast<std::size_t>(i)], 1);
        e->setFixedWidth(24);
        // The six spacing pairs form two columns of three, using r = 2 + i % 3 and col = (i / 3) *
        // 2. For example, i = 4 (question marks) goes to row 3, with its edit in column 2 and
        // label in column 3. Rows 0 and 1 hold the enable box and the caption, and row 5 holds the
        // optimize box.
        const int r = 2 + i % 3, col = (i / 3) * 2;
        g->addWidget(e, r, col);
        g->addWidget(new QLabel(q(labels[i]), spacing), r, col + 1);
        // Each edit's enabled state is read again from spaces_enabled at every refresh, using its
        // own index i captured by value.
        on_refresh([e, i, &c] { e->setEnabled(c.spaces_enabled[static_cast<std::size_t>(i)]); });
    }
    g->addWidget(check_box(spacing, "OptimizeSpace_checkbox", "   Optimize Autospaces", c.optimize_space, 2337), 5,
                 0, 1, 4);
    QWidget* caps = panel(page, "Capitalization_panel", "Automatic &Capitalization:");
    auto* cl = column(caps);
    QCheckBox* capitalize =
        check_box(caps, "Auto_Capitalize_Checkbox", "  Enable Automatic Capitalization", c.auto_capitalize, 2338);
    connect(capitalize, &QCheckBox::clicked, this, [this](bool on) { dialog_.Auto_Capitalize_CheckboxClick(on); });
    cl->addWidget(capitalize);
    cl->addWidget(check_box(caps, "Caps_after_Enter_Checkbox", "   Capitalize after Enter", c.caps_after_enter, 2333));
    cl->addWidget(check_box(caps, "Caps_after_Tab_CheckBox", "   Capitalize after Tabs", c.caps_after_tab, 2334));
    cl->addWidget(check_box(caps, "Caps_after_Colon_Checkbox", "   Capitalize after Colons", c.caps_after_colon, 2339));
    finish(page);
    return page;
}

QWidget* OptionsView::page_compilation()
{
    QWidget* page = new_page();
    auto& c = dialog_.c;
    QWidget* comp = panel(page, "Compilation_panel", "Advanced glossary compilation options:");
    auto* g = grid(comp);
    g->addWidget(check_box(comp, "id_Include_Frequencies", "   &Include Frequencies", c.include_frequencies, 2340), 0,
                 0, 1, 2);
    g->addWidget(check_box(comp, "HyphensSeparate_checkbox", "   Hyphens &Separate Words", c.hyphens_separate, 2341),
                 1, 0, 1, 2);
    // The labelled edits continue the grid at rows 2 and 3, below the two check boxes.
    labelled_edit(comp, g, 2, "First Group &Lines:", "id_FirstGroupLines", c.first_group_lines, 2342);
    labelled_edit(comp, g, 3, "Percentage for &Upper Case:", "id_DualCasePercent", c.dual_case_percent, 2343);
    QWidget* enrich = panel(page, "Enrich_panel", "Options for Enrich:");
    auto* eg = grid(enrich);
    labelled_edit(enrich, eg, 0, "Minimum &Word Frequency:", "id_EnrichMinWord", c.enrich_min_word, 2344);
    labelled_edit(enrich, eg, 1, "Maximum Words per &Phrase:", "id_EnrichMaxPhrase", c.enrich_max_phrase, 2345);
    finish(page);
    return page;
}

QWidget* OptionsView::page_singles()
{
    QWidget* page = new_page();
    auto& c = dialog_.c;
    QWidget* singles = panel(page, "Singles_Panel", "Single-Letter Abbreviations Glossary:");
    auto* sl = column(singles);
    auto* current = new QLabel(QStringLiteral("&Current Singles Glossary:"), singles);
    auto* path = new QLineEdit(singles);
    // The path field is read-only and changes only through the refresh below and the three
    // buttons.
    path->setReadOnly(true);
    name(path, "Singles_Editor");
    Set_Hint_From_Res(path, 2370);
    current->setBuddy(path);
    on_refresh([path, &c] { path->setText(plat::path_to_qstring(c.singles_path)); });
    sl->addWidget(current);
    sl->addWidget(path);
    struct Button {
        const char* name;
        const char* caption;
        unsigned hint;
        void (TOptionDlg::*handler)();
    };
    // Each entry pairs a button with a TOptionDlg member function. The click lambda captures that
    // pointer and calls it on dialog_.
    const Button buttons[3] = {
        {"Select_Singles_Button", "&Select Singles Glossary", 2371, &TOptionDlg::Select_Singles_Button_Click},
        {"Default_Medical_Button", "&Medical Default Singles", 2372, &TOptionDlg::Default_Medical_Button_Click},
        {"Default_General_Button", "&General Default Singles", 2373, &TOptionDlg::Default_General_Button_Click}};
    auto* row = new QVBoxLayout;
    for (const Button& b : buttons) {
        auto* button = new QPushButton(q(b.caption), singles);
        // A fixed size with a minimum width of 220 gives the three buttons the same width instead
        // of stretching them across the panel.
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setMinimumWidth(220);
        name(button, b.name);
        Set_Hint_From_Res(button, b.hint);
        connect(button, &QPushButton::clicked, this, [this, handler = b.handler] { (dialog_.*handler)(); });
        row->addWidget(button);
    }
    sl->addLayout(row);
    QWidget* lines = panel(page, "SingleLetter_panel", "Single-Letter Abbreviations Lines:", 2374);
    auto* ll = grid(lines);
    auto* number = new QLabel(QStringLiteral("&Number of Lines:"), lines);
    QLineEdit* e = edit(lines, "SinglesLines_editor", c.singles_lines, 2);
    e->setFixedWidth(32);
    number->setBuddy(e);
    ll->addWidget(number, 0, 0);
    ll->addWidget(e, 0, 1, Qt::AlignLeft);
    ll->addWidget(check_box(lines, "ExpanderSingles_checkbox", "  Use &Expanders for Singles", c.expander_singles, 2375),
                  1, 0, 1, 2);
    ll->addWidget(check_box(lines, "SinglesInPhrasesCheckBox", "  Display Singles in &Phrase Advisory",
                            c.singles_in_phrases, 2376),
                  2, 0, 1, 2);
    finish(page);
    return page;
}

QWidget* OptionsView::page_colors()
{
    QWidget* page = new_page();
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    layout->addWidget(new QLabel(QStringLiteral("Advisory Colors:"), page));
    auto* top = new QHBoxLayout;
    // The sample table placeholder uses kSampleTableWidth, the same width as on the fonts page.
    top->addWidget(place_holder(page, "Colors_Panel", OptionPlace::colors_sample, kSampleTableWidth, 130), 0, Qt::AlignTop);
    auto* g = new QGridLayout;
    struct Row {
        const char* button;
        const char* caption;
        const char* editor;
        unsigned hint;
        void (TOptionDlg::*handler)();
    };
    const Row rows[3] = {
        {"HighlightColor_button", "&Highlight Color", "Highlight_editor", 2360, &TOptionDlg::HighlightColor_buttonClick},
        {"EvenRowColor_button", "&Even Row Color", "EvenRow_editor", 2361, &TOptionDlg::EvenRowColor_buttonClick},
        {"OddRowColor_button", "&Odd Row Color", "OddRow_editor", 2365, &TOptionDlg::OddRowColor_buttonClick}};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(q(rows[i].caption), page);
        auto* e = new QLineEdit(page);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        name(button, rows[i].button);
        name(e, rows[i].editor);
        Set_Hint_From_Res(button, rows[i].hint);
        Set_Hint_From_Res(e, rows[i].hint);
        connect(button, &QPushButton::clicked, this, [this, handler = rows[i].handler] { (dialog_.*handler)(); });
        // Each sample stands under its button with the width of its whole text: beside the button it would be
        // cut off at the page's edge.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("attention was drawn to")) +
                           2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) + 8);
        // Buttons take even grid rows and samples odd rows (0/1, 2/3, 4/5). Each sample is at
        // least as wide as the longest sample text plus both frame widths and 8 pixels.
        g->addWidget(button, 2 * i, 0);
        g->addWidget(e, 2 * i + 1, 0);
    }
    auto* sync = new QPushButton(QStringLiteral("\u2195"), page);
    sync->setFixedWidth(28);
    name(sync, "SyncColor_button");
    Set_Hint_From_Res(sync, 2359);
    connect(sync, &QPushButton::clicked, this, [this] { dialog_.SyncColor_buttonClick(); });
    // The sync button spans rows 2 to 5 in column 1, beside the even and odd row buttons and their
    // samples.
    g->addWidget(sync, 2, 1, 4, 1);
    top->addLayout(g);
    layout->addLayout(top);

    layout->addWidget(new QLabel(QStringLiteral("Default Color Schemes:"), page));
    auto* schemes = new QFrame(page);
    schemes->setFrameShape(QFrame::StyledPanel);
    name(schemes, "ColorScheme_Choice");
    auto* sv = new QVBoxLayout(schemes);
    auto* sh = new QHBoxLayout;
    sh->addWidget(place_holder(schemes, "SchemeTable_panel", OptionPlace::scheme, 240, 78));
    auto* sb = new QVBoxLayout;
    struct SchemeButton {
        const char* name;
        const char* caption;
        unsigned hint;
        void (TOptionDlg::*handler)();
    };
    const SchemeButton scheme_buttons[3] = {
        {"ApplyScheme_button", "&Apply", 2362, &TOptionDlg::ApplyScheme_buttonClick},
        {"UndoScheme_button", "&Undo", 2363, &TOptionDlg::UndoScheme_buttonClick},
        {"InvertScheme_button", "&Invert", 2364, &TOptionDlg::InvertScheme_buttonClick}};
    for (const SchemeButton& b : scheme_buttons) {
        auto* button = new QPushButton(q(b.caption), schemes);
        name(button, b.name);
        Set_Hint_From_Res(button, b.hint);
        connect(button, &QPushButton::clicked, this, [this, handler = b.handler] { (dialog_.*handler)(); });
        sb->addWidget(button);
    }
    sh->addLayout(sb);
    sv->addLayout(sh);
    auto* bar = new QTabBar(schemes);
    bar->setShape(QTabBar::RoundedSouth);
    bar->setExpanding(false);
    // Tabs are added in kSchemeNames order, so a tab index is the same number passed to
    // ColorScheme_ChoiceChange and read back from scheme_tab.
    for (const char* scheme : kSchemeNames)
        bar->addTab(q(scheme));
    name(bar, "ColorScheme_tabs");
    connect(bar, &QTabBar::currentChanged, this, [this](int tab) {
        if (!refreshing_)
            dialog_.ColorScheme_ChoiceChange(tab);
    });
    // The signal blocker stops setCurrentIndex from emitting currentChanged, so a refresh never
    // looks like a scheme choice. The sample fields are repainted with the current colours at the
    // same time.
    on_refresh([this, bar] {
        const QSignalBlocker quiet(bar);
        bar->setCurrentIndex(dialog_.c.scheme_tab);
        refresh_color_labels();
    });
    sv->addWidget(bar);
    layout->addWidget(schemes);
    finish(page);
    return page;
}

// Finds each sample field by the object name set in page_colors and skips any that is missing.
// Each field shows its own fixed text in its decor colour.
void OptionsView::refresh_color_labels()
{
    const DecorState& d = decor();
    if (auto* e = find<QLineEdit>("Highlight_editor"))
        paint_label(e, d.sample_highlight, QStringLiteral("as well as"));
    if (auto* e = find<QLineEdit>("EvenRow_editor"))
        paint_label(e, d.sample_advisory, QStringLiteral("at which point"));
    if (auto* e = find<QLineEdit>("OddRow_editor"))
        paint_label(e, d.sample_odd, QStringLiteral("attention was drawn to"));
}

QWidget* OptionsView::page_fonts()
{
    QWidget* page = new_page();
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    auto* top = new QHBoxLayout;
    top->addWidget(place_holder(page, "Fonts_Panel", OptionPlace::fonts_sample, kSampleTableWidth, 150), 0, Qt::AlignTop);
    auto* buttons = new QVBoxLayout;
    auto* select = new QPushButton(QStringLiteral("&Select Font"), page);
    auto* standard = new QPushButton(QStringLiteral("&Default Font"), page);
    name(select, "SelectFont_button");
    name(standard, "DefaultFont_button");
    Set_Hint_From_Res(select, 2366);
    Set_Hint_From_Res(standard, 2367);
    connect(select, &QPushButton::clicked, this, [this] { dialog_.SelectFont_buttonClick(); });
    connect(standard, &QPushButton::clicked, this, [this] { dialog_.DefaultFont_buttonClick(); });
    buttons->addWidget(select);
    buttons->addWidget(standard);
    buttons->addStretch(1);
    top->addLayout(buttons);
    layout->addLayout(top);
    layout->addWidget(new QLabel(QStringLiteral("Current Font: "), page));
    auto* current = new QFrame(page);
    current->setFrameShape(QFrame::StyledPanel);
    name(current, "currentFontPanel");
    auto* g = grid(current);
    const char* labels[3] = {"Font Name:", "Font Style:", "Font Size: "};
    const char* names[3] = {"FontName_editor", "FontStyle_editor", "FontSize_editor"};
    for (int i = 0; i < 3; ++i) {
        auto* e = new QLineEdit(current);
        e->setReadOnly(true);
        name(e, names[i]);
        g->addWidget(new QLabel(q(labels[i]), current), i, 0);
        g->addWidget(e, i, 1);
    }
    layout->addWidget(current);
    // Every refresh rewrites the three read-only fields from option_samples().font.
    on_refresh([this] { refresh_font_labels(); });
    finish(page);
    return page;
}

// Fields are found by name and missing ones skipped, as for the colour samples. The size is shown
// as its plain number.
void OptionsView::refresh_font_labels()
{
    const AdvisoryFontChoice& f = option_samples().font;
    if (auto* e = find<QLineEdit>("FontName_editor"))
        e->setText(plat::to_qstring(f.name));
    if (auto* e = find<QLineEdit>("FontStyle_editor"))
        e->setText(plat::to_qstring(f.style));
    if (auto* e = find<QLineEdit>("FontSize_editor"))
        e->setText(QString::number(f.size));
}

QWidget* OptionsView::page_details()
{
    QWidget* page = new_page();
    auto& c = dialog_.c;
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    auto* row = new QHBoxLayout;
    auto* inner = new QTabWidget(page);
    name(inner, "WordAndPhrase_Options");
    // Makes a scroll bar bound by reference to one field of c. That field lives in dialog_ and
    // must outlive the bar.
    const auto units_bar = [this](QWidget* parent, const std::string& n, int& value, void (TOptionDlg::*handler)(int)) {
        auto* bar = new QScrollBar(Qt::Horizontal, parent);
        bar->setRange(kUnitsMinimum, kUnitsMaximum);
        name(bar, n);
        Set_Hint_From_Res(bar, 2354);
        // valueChanged is also emitted by setValue. The refreshing_ guard and the blocker in the
        // refresh together keep a refreshed value from reaching the handler.
        connect(bar, &QScrollBar::valueChanged, this, [this, handler](int v) {
            if (!refreshing_)
                (dialog_.*handler)(v);
        });
        on_refresh([bar, &value] {
            const QSignalBlocker quiet(bar);
            bar->setValue(value);
        });
        return bar;
    };
    auto* phrase = new QWidget(inner);
    auto* pl = new QVBoxLayout(phrase);
    QCheckBox* phrase_numbers =
        check_box(phrase, "PhraseLineNums_checkbox", "  Show &Line Numbers", c.phrase_numbers, 2350);
    connect(phrase_numbers, &QCheckBox::clicked, this, [this](bool on) { dialog_.PhraseLineNums_checkboxClick(on); });
    pl->addWidget(phrase_numbers);
    auto* phrase_resize = new QLabel(QStringLiteral("&Resize Short: "), phrase);
    QScrollBar* phrase_bar = units_bar(phrase, "PhraseShort_scrollbar", c.phrase_units, &TOptionDlg::Phrase_Units);
    phrase_resize->setBuddy(phrase_bar);
    pl->addWidget(phrase_resize);
    pl->addWidget(phrase_bar);
    pl->addStretch(1);
    auto* word = new QWidget(inner);
    auto* wl = new QVBoxLayout(word);
    QCheckBox* word_numbers = check_box(word, "WordLineNums_checkbox", "  Show &Line Numbers", c.word_numbers, 2351);
    connect(word_numbers, &QCheckBox::clicked, this, [this](bool on) { dialog_.WordLineNums_checkboxClick(on); });
    QCheckBox* shorts = check_box(word, "Show_WordShorts_Checkbox", "  Show &Short Column", c.show_word_shorts, 2352);
    connect(shorts, &QCheckBox::clicked, this, [this](bool on) { dialog_.Show_WordShorts_CheckboxClick(on); });
    wl->addWidget(word_numbers);
    wl->addWidget(shorts);
    auto* word_resize = new QLabel(QStringLiteral("&Resize Short: "), word);
    QScrollBar* word_bar = units_bar(word, "WordShort_scrollbar", c.word_units, &TOptionDlg::Word_Units);
    word_resize->setBuddy(word_bar);
    wl->addWidget(word_resize);
    wl->addWidget(word_bar);
    wl->addStretch(1);
    inner->addTab(phrase, QStringLiteral("Phrase Advisory"));
    inner->addTab(word, QStringLiteral("Word Advisory"));
    // Tab 0 is the phrase page and tab 1 the word page, in the order they were added. That index
    // is what WordAndPhrase_OptionsChange receives and what details_inner_page restores.
    connect(inner, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!refreshing_)
            dialog_.WordAndPhrase_OptionsChange(tab);
    });
    on_refresh([inner, &c] {
        const QSignalBlocker quiet(inner);
        inner->setCurrentIndex(c.details_inner_page);
    });
    layout->addWidget(inner);
    row->addWidget(place_holder(page, "Details_Panel", OptionPlace::details_sample, 260, 150), 0, Qt::AlignTop);
    row->addStretch(1);
    layout->addLayout(row);
    finish(page);
    return page;
}

QWidget* OptionsView::page_keys()
{
    QWidget* page = new_page();
    auto& c = dialog_.c;
    QWidget* reset = panel(page, "AdvisoryResetKeys_panel", "Advisory Reset Keys:");
    auto* rl = column(reset);
    rl->addWidget(check_box(reset, "ShifSpace_checkbox", " &Allow Shift+Space", c.shift_space, 2380));
    rl->addWidget(check_box(reset, "FKeysResetAdvisories_checkBox", " Function Keys", c.function_keys, 2381));
    QWidget* marks = panel(page, "DiacriticalMarks_Panel", "Diacritical Marks:");
    column(marks)->addWidget(
        check_box(marks, "BrasilianKeyboard_checkbox", " &Brazilian Keyboard Convention", c.brasilian, 2382));
    // Binds three radios to one int field, using ids 0 to 2 in the given order. A click writes the
    // id straight into the field. A refresh checks the button whose id equals the field, and a
    // value outside 0 to 2 finds no button and changes nothing.
    const auto radios = [this](QWidget* frame, const std::array<std::pair<const char*, const char*>, 3>& items,
                               int& value) {
        auto* l = column(frame);
        auto* group = new QButtonGroup(frame);
        for (int i = 0; i < 3; ++i) {
            auto* r = new QRadioButton(q(items[static_cast<std::size_t>(i)].second), frame);
            name(r, items[static_cast<std::size_t>(i)].first);
            group->addButton(r, i);
            l->addWidget(r);
        }
        connect(group, &QButtonGroup::idClicked, this, [this, &value](int id) {
            if (!refreshing_)
                value = id;
        });
        on_refresh([group, &value] {
            if (auto* b = group->button(value))
                b->setChecked(true);
        });
    };
    QWidget* glossary = panel(page, "GlossaryKey_Panel", "Glossary Keys:");
    radios(glossary,
           {{{"CtrlDigit_radio", " Ctrl + &Digit"},
             {"ShiftCtrlDigit_radio", " &Shift + Ctrl + Digit"},
             {"MouseOnly_radio", " &Mouse Only"}}},
           c.glossary_key);
    QWidget* focus = panel(page, "FocusKey_Panel", "Focus Keys:");
    radios(focus,
           {{{"CtrlSlash_radio", " &Ctrl + /"},
             {"ShiftCtrlSlash_radio", " S&hift + Ctrl + /"},
             {"FocusMouseOnly_radio", " Mouse &Only"}}},
           c.focus_key);
    finish(page);
    return page;
}

QWidget* OptionsView::page_continuations()
{
    QWidget* page = new_page();
    auto& c = dialog_.c;
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    QCheckBox* enable = check_box(page, "EnableContinuationsCheckBox", "Enable Continuations", c.enable_continuations,
                                  2390);
    connect(enable, &QCheckBox::clicked, this, [this](bool on) { dialog_.EnableContinuationsCheckBoxClick(on); });
    layout->addWidget(enable);
    QWidget* words = panel(page, "WordsBeforeContinuation_Panel", "Set Minimum Words Before Continuation:", 2393);
    auto* wl = new QHBoxLayout(words);
    QLineEdit* we = edit(words, "WordsBeforeContinuation_Edit", c.continuation_words, 1);
    we->setFixedWidth(28);
    wl->addWidget(we);
    wl->addWidget(new QLabel(QStringLiteral("Words"), words));
    wl->addStretch(1);
    QWidget* chars = panel(page, "ContinLength_panel", "Set Minimum Continuation Length:", 2394);
    auto* cl = new QHBoxLayout(chars);
    QLineEdit* ce = edit(chars, "ContinuationChars_Edit", c.continuation_chars, 2);
    ce->setFixedWidth(36);
    cl->addWidget(ce);
    cl->addWidget(new QLabel(QStringLiteral("Characters"), chars));
    cl->addStretch(1);
    // Both edits follow continuation_edits_enabled at every refresh, so they switch on and off
    // together.
    on_refresh([we, ce, &c] {
        we->setEnabled(c.continuation_edits_enabled);
        ce->setEnabled(c.continuation_edits_enabled);
    });
    layout->addWidget(check_box(page, "RefineContinuationsCheckBox", "Refine Continuations Upon Typing New Initial",
                                c.refine_continuations, 2396));
    finish(page);
    return page;
}

}  // namespace qx
