#include "platform/qt/common_dialogs_qt.h"

#include "platform/qt/ansi_text.h"
#include "platform/window/qt/widget_window.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTreeView>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

namespace plat {
namespace {

QWidget* owner_widget(Hwnd owner)
{
    if (owner == 0)
        return nullptr;
    QWidget* widget = widget_of(owner);
    return widget ? widget->window() : nullptr;
}

// A title that names a file shows it as it is written.
QString title_of(const FileDialogRequest& request)
{
    return request.screen_title.empty() ? title_to_qstring(request.title) : title_to_qstring(request.screen_title);
}

QString title_of(const FolderDialogRequest& request) { return title_to_qstring(request.title); }

// Folders always pass, so the user can walk to the program; files only when they may be run.
class ExecutableFilter : public QSortFilterProxyModel {
protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        return info.isDir() || info.isExecutable();
    }
};

QStringList name_filters(const FileDialogRequest& request)
{
    QStringList filters;
    for (const FileFilter& filter : request.filters) {
        QString caption = to_qstring(filter.caption);
        QString pattern = to_qstring(filter.pattern).replace(';', ' ');
        // "*.*" stands for every file, as it does where the filters come from; here it would demand a dot and
        // hide "BSD", "README" and every other name without one.
        QStringList patterns = pattern.split(' ', Qt::SkipEmptyParts);
        for (QString& one : patterns)
            if (one == QStringLiteral("*.*"))
                one = QStringLiteral("*");
        pattern = patterns.join(' ');
        if (request.executables_only) {
            // The caption stays the design's; the patterns give way to the execute permission.
            const int paren = caption.indexOf('(');
            if (paren >= 0)
                caption = caption.left(paren);
            pattern = QStringLiteral("*");
        }
        filters << QStringLiteral("%1 (%2)").arg(caption.trimmed(), pattern);
    }
    return filters;
}

DialogAnswer run_file_dialog(const FileDialogRequest& request, bool save)
{
    std::unique_ptr<QFileDialog> dialog(make_file_dialog(request, save));
    DialogAnswer answer;
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
        answer.ok = true;
        answer.path = path_from_qstring(dialog->selectedFiles().first());
        answer.filter_index = static_cast<int>(dialog->nameFilters().indexOf(dialog->selectedNameFilter())) + 1;
    }
    return answer;
}

// The dialog keeps the fitted width: its list and controls give way instead of widening it.
void fit_file_dialog(QFileDialog& dialog, const FittedFileLayout& layout)
{
    const Rect& r = layout.dialog;
    if (QWidget* sidebar = dialog.findChild<QWidget*>(QStringLiteral("sidebar")))
        sidebar->hide();
    const int width = r.width();
    for (QAbstractItemView* list : dialog.findChildren<QAbstractItemView*>()) {
        const QString name = list->objectName();
        if (name == QStringLiteral("listView") || name == QStringLiteral("treeView")) {
            list->setMinimumWidth(width * layout.list_min_percent / 100);
            list->setMaximumWidth(width);
        }
    }
    for (QComboBox* combo : dialog.findChildren<QComboBox*>()) {
        // A long caption ("Html/Xml files (*.htm; *.xml)") must not make the combo, and the dialog, wider.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(8);
        combo->setMinimumWidth(0);
    }
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        edit->setMinimumWidth(0);
    dialog.setMinimumSize(0, 0);
    dialog.setGeometry(r.left, r.top, width, r.height());
}

}  // namespace

// Qt's own dialog opens at a size whose list cuts its Size, Type and Date columns off behind a scroll bar: on
// its first showing it is widened by what the columns lack, within the screen's work area. It stands whole on
// that work area: centred over an owner near the screen's edge (the strip docked at the right, a small screen)
// it would run past it, its columns and buttons cut off; it moves in instead.
void fit_file_columns(QFileDialog& dialog)
{
    class Fitter : public QObject {
    public:
        explicit Fitter(QFileDialog& dialog) : QObject(&dialog), dialog_(dialog)
        {
            dialog.installEventFilter(this);
            // The kind and date columns get their widths from what they show, which is known only once the
            // folder has been read.
            if (auto* model = dialog.findChild<QFileSystemModel*>())
                connect(model, &QFileSystemModel::directoryLoaded, this, [this] {
                    fit_columns();
                    if (dialog_.isVisible())
                        widen();
                });
        }

        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // After the show, once the dialog has taken its place (a dialog centres itself over its owner in
            // its own show handling, which a geometry set here would prevent).
            if (watched == &dialog_ && event->type() == QEvent::Show)
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        fit_columns();
                        fit_places();
                        widen();
                    },
                    Qt::QueuedConnection);
            return false;
        }

    private:
        // Every column but the name (which the dialog stretches) grows to what it shows; none shrinks.
        void fit_columns()
        {
            auto* tree = dialog_.findChild<QTreeView*>(QStringLiteral("treeView"));
            if (!tree)
                return;
            QHeaderView* header = tree->header();
            for (int column = 1; column < header->count(); ++column) {
                const int before = header->sectionSize(column);
                tree->resizeColumnToContents(column);
                if (header->sectionSize(column) < before)
                    header->resizeSection(column, before);
            }
        }

        // The places beside the list (the file system, the home folder, the folders kept there) show their
        // names whole: the dialog grows by what they lack, so that the list keeps its width, up to a third of
        // the screen for the places; a name longer than that loses its end.
        void fit_places()
        {
            auto* places = dialog_.findChild<QListView*>(QStringLiteral("sidebar"));
            auto* splitter = dialog_.findChild<QSplitter*>(QStringLiteral("splitter"));
            if (!places || !splitter || !places->isVisible() || splitter->count() != 2 || !dialog_.layout())
                return;
            int needed = 0;
            for (int row = 0; row < places->model()->rowCount(); ++row)
                needed = std::max(needed, places->sizeHintForIndex(places->model()->index(row, 0)).width());
            needed += places->width() - places->viewport()->width();
            if (const QScreen* screen = dialog_.screen())
                needed = std::min(needed, screen->availableGeometry().width() / 3);
            const int lacking = needed - places->width();
            if (lacking <= 0)
                return;
            dialog_.resize(dialog_.width() + lacking, dialog_.height());
            dialog_.layout()->activate();
            QList<int> sizes = splitter->sizes();
            sizes[1] -= needed - sizes[0];
            sizes[0] = needed;
            splitter->setSizes(sizes);
        }

        void widen()
        {
            auto* tree = dialog_.findChild<QTreeView*>(QStringLiteral("treeView"));
            const int lacking = tree ? tree->header()->length() + tree->verticalScrollBar()->sizeHint().width() -
                                           tree->viewport()->width()
                                     : 0;
            QRect r = dialog_.geometry();
            if (lacking > 0)
                r.setWidth(r.width() + lacking);
            const QScreen* screen = dialog_.screen();
            if (!screen) {
                dialog_.setGeometry(r);
                return;
            }
            // The frame around the dialog stands on the screen too.
            const QRect frame = dialog_.frameGeometry();
            const QRect outer = dialog_.geometry();
            const QRect area = screen->availableGeometry().adjusted(outer.left() - frame.left(), outer.top() - frame.top(),
                                                                    outer.right() - frame.right(),
                                                                    outer.bottom() - frame.bottom());
            r.setWidth(std::min(r.width(), area.width()));
            r.setHeight(std::min(r.height(), area.height()));
            if (r.right() > area.right())
                r.moveRight(area.right());
            if (r.bottom() > area.bottom())
                r.moveBottom(area.bottom());
            if (r.left() < area.left())
                r.moveLeft(area.left());
            if (r.top() < area.top())
                r.moveTop(area.top());
            if (r != outer)
                dialog_.setGeometry(r);
        }

        QFileDialog& dialog_;
    };
    new Fitter(dialog);
}

QFileDialog* make_file_dialog(const FileDialogRequest& request, bool save)
{
    auto* dialog =
        new QFileDialog(owner_widget(request.owner), title_of(request), path_to_qstring(request.folder));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save || !(request.options & OFN_FILEMUSTEXIST) ? QFileDialog::AnyFile
                                                                       : QFileDialog::ExistingFile);
    if (save && !(request.options & OFN_OVERWRITEPROMPT))
        dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    // Only a name being saved takes an extension: an open dialog adding it could never reach a file without an
    // extension ("BSD" would be looked for as "BSD.txt"). The extension is the chosen kind's, so that a name typed
    // without one while "Text Only(*.txt)" is chosen becomes a ".txt" file, whatever the default.
    if (save)
        dialog->setDefaultSuffix(to_qstring(extension_for_filter(request, request.filter_index)));
    const QStringList filters = name_filters(request);
    if (!filters.isEmpty()) {
        // The captions already show their patterns ("Glossary Files(*.glo)"); the patterns Qt needs stay hidden.
        dialog->setOption(QFileDialog::HideNameFilterDetails, true);
        dialog->setNameFilters(filters);
        // The list of kinds is the dialog's own (never the desktop's): its choice, by the person or by
        // selectNameFilter, sets the extension.
        if (auto* kinds = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")); kinds && save)
            QObject::connect(kinds, &QComboBox::currentIndexChanged, dialog, [dialog, request](int index) {
                dialog->setDefaultSuffix(to_qstring(extension_for_filter(request, index + 1)));
            });
    }
    if (request.executables_only)
        dialog->setProxyModel(new ExecutableFilter);
    // A proposed "*.glo" is a listing wish, not a name: the filter already lists that kind.
    if (!request.file_name.empty() && request.file_name.find('*') == std::string::npos)
        dialog->selectFile(path_to_qstring(request.file_name));
    if (request.fitted)
        fit_file_dialog(*dialog, *request.fitted);
    else
        fit_file_columns(*dialog);
    // The dialog keeps its filters with their spaces simplified: the one shown first is named as it keeps it.
    if (request.filter_index > 1 && request.filter_index <= dialog->nameFilters().size())
        dialog->selectNameFilter(dialog->nameFilters()[request.filter_index - 1]);
    return dialog;
}

namespace {

QString folder_display_name(const QString& path)
{
    const QFileInfo info(path);
    return info.fileName().isEmpty() ? path : info.fileName();
}

QFont font_of(const LogFont& font)
{
    QFont qfont(to_qstring(font.face()));
    if (font.height != 0)
        qfont.setPixelSize(font.height < 0 ? -font.height : font.height);
    qfont.setBold(font.weight >= FW_BOLD);
    qfont.setItalic(font.italic != 0);
    qfont.setUnderline(font.underline != 0);
    qfont.setStrikeOut(font.strike_out != 0);
    return qfont;
}

LogFont log_font_of(const QFont& qfont, const LogFont& base)
{
    LogFont font = base;
    font.set_face(from_qstring(qfont.family()));
    if (qfont.pixelSize() > 0)
        font.height = -qfont.pixelSize();
    else
        font.height = -mul_div(qRound(qfont.pointSizeF()), screen_pixels_per_inch_y(), 72);
    font.weight = qfont.bold() ? FW_BOLD : FW_NORMAL;
    font.italic = qfont.italic() ? 1 : 0;
    font.underline = qfont.underline() ? 1 : 0;
    font.strike_out = qfont.strikeOut() ? 1 : 0;
    return font;
}

class QtCommonDialogs : public CommonDialogBackend {
public:
    DialogAnswer open_file(const FileDialogRequest& request) override { return run_file_dialog(request, false); }
    DialogAnswer save_file(const FileDialogRequest& request) override { return run_file_dialog(request, true); }

    DialogAnswer browse_folder(const FolderDialogRequest& request) override
    {
        DialogAnswer answer;
        if (request.fitted) {
            std::unique_ptr<QDialog> dialog(make_fitted_folder_dialog(request, &answer));
            if (dialog->exec() != QDialog::Accepted)
                answer = {};
            return answer;
        }
        QFileDialog dialog(owner_widget(request.owner), title_of(request),
                           path_to_qstring(request.start_folder));
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        dialog.setFileMode(QFileDialog::Directory);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            const QString path = dialog.selectedFiles().first();
            answer.ok = true;
            answer.path = path_from_qstring(path);
            answer.display_name = path_from_qstring(folder_display_name(path));
        }
        return answer;
    }

    DialogAnswer choose_font(const FontDialogRequest& request) override
    {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font_of(request.font), owner_widget(request.owner), QString(),
                                                  QFontDialog::DontUseNativeDialog);
        DialogAnswer answer;
        if (ok) {
            answer.ok = true;
            answer.font = log_font_of(chosen, request.font);
        }
        return answer;
    }

    DialogAnswer print_setup(const PrintDialogRequest& request) override
    {
        QPrintDialog dialog(&application_printer(), owner_widget(request.owner));
        DialogAnswer answer;
        answer.ok = dialog.exec() == QDialog::Accepted;
        return answer;
    }
};

}  // namespace

namespace {

// Folders a fitted browser shows at least: fewer (a short owner window gave it ten) hide the tree's shape.
constexpr int kFolderTreeRows = 16;

// The fitted folder browser's tree takes the dialog's spare room: the dialog is made tall enough for
// kFolderTreeRows rows (inside the screen), and when the person resizes it the tree grows or shrinks with it,
// the instructions widen with it and the buttons keep their place at its right.
class FolderTreeFit : public QObject {
public:
    FolderTreeFit(QDialog& dialog, QTreeView& tree, QLabel& instructions, std::vector<QWidget*> buttons)
        : QObject(&dialog), dialog_(dialog), tree_(tree), instructions_(instructions), buttons_(std::move(buttons)),
          size_(dialog.size()), tree_size_(tree.size())
    {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            const QSize now = dialog_.size();
            const int dx = now.width() - size_.width();
            const int dy = now.height() - size_.height();
            tree_size_ = QSize(std::max(0, tree_size_.width() + dx), std::max(0, tree_size_.height() + dy));
            tree_.resize(tree_size_);
            instructions_.resize(std::max(0, instructions_.width() + dx), instructions_.height());
            for (QWidget* button : buttons_)
                button->move(button->x() + dx, button->y());
            size_ = now;
        }
        return false;
    }

private:
    QDialog& dialog_;
    QTreeView& tree_;
    QLabel& instructions_;
    std::vector<QWidget*> buttons_;
    QSize size_;
    QSize tree_size_;
};

void fit_folder_tree(QDialog& dialog, QTreeView& tree, QLabel& instructions, std::vector<QWidget*> buttons)
{
    new FolderTreeFit(dialog, tree, instructions, std::move(buttons));
    dialog.setSizeGripEnabled(true);
    const int row = tree.fontMetrics().height() + 4;
    const int wanted = kFolderTreeRows * row + 2 * tree.frameWidth();
    if (tree.height() >= wanted)
        return;
    QRect place = dialog.geometry();
    place.setHeight(place.height() + wanted - tree.height());
    if (const QScreen* screen = QGuiApplication::screenAt(place.center()) ? QGuiApplication::screenAt(place.center())
                                                                           : QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        place.setHeight(std::min(place.height(), room.height()));
        if (place.bottom() > room.bottom())
            place.moveBottom(room.bottom());
    }
    dialog.setGeometry(place);
}

}  // namespace

QDialog* make_fitted_folder_dialog(const FolderDialogRequest& request, DialogAnswer* chosen)
{
    const FittedFolderLayout& layout = *request.fitted;
    // A titled dialog of its own, so that it can be seen for what it asks, moved and closed like any other;
    // its instructions stand above the tree, which gives them its top.
    auto* dialog = new QDialog(owner_widget(request.owner), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(title_to_qstring(layout.caption));
    dialog->setGeometry(layout.dialog.left, layout.dialog.top, layout.dialog.width(), layout.dialog.height());

    auto* model = new QFileSystemModel(dialog);
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model->setRootPath(QStringLiteral("/"));
    auto* tree = new QTreeView(dialog);
    tree->setModel(model);
    for (int column = 1; column < model->columnCount(); ++column)
        tree->hideColumn(column);
    tree->header()->hide();
    auto* instructions = new QLabel(to_qstring(request.title), dialog);
    instructions->setObjectName(QStringLiteral("instructions"));
    const int text_height = instructions->sizeHint().height() + 4;
    instructions->setGeometry(layout.tree.left + 4, layout.tree.top, layout.tree.width() - 4, text_height);
    tree->setGeometry(layout.tree.left, layout.tree.top + text_height, layout.tree.width(),
                      std::max(0, layout.tree.height() - text_height));
    if (!request.start_folder.empty() && QFileInfo(path_to_qstring(request.start_folder)).isDir()) {
        const QString start_path = QFileInfo(path_to_qstring(request.start_folder)).absoluteFilePath();
        const QModelIndex start = model->index(start_path);
        tree->setCurrentIndex(start);
        tree->expand(start);
        tree->scrollTo(start, QAbstractItemView::PositionAtTop);
        // The folders above the start are read in the background, and every folder read moves the rows: the tree
        // is brought back to the start folder after each change until the person moves in it themselves.
        auto following = std::make_shared<bool>(true);
        const auto follow = [tree, model, start_path, following] {
            if (!*following)
                return;
            const QModelIndex at = model->index(start_path);
            tree->setCurrentIndex(at);
            tree->scrollTo(at, QAbstractItemView::PositionAtTop);
        };
        const auto follow_later = [tree, follow] { QTimer::singleShot(0, tree, follow); };
        QObject::connect(model, &QFileSystemModel::directoryLoaded, tree, follow_later);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, tree, follow_later);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, tree, follow_later);
        const auto stop = [following] { *following = false; };
        QObject::connect(tree->verticalScrollBar(), &QAbstractSlider::actionTriggered, tree, stop);
        QObject::connect(tree, &QTreeView::clicked, tree, stop);
        QObject::connect(tree, &QTreeView::expanded, tree, [following, model, start_path](const QModelIndex& index) {
            if (!start_path.startsWith(model->filePath(index)))
                *following = false;
        });
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setGeometry(layout.ok.left, layout.ok.top, layout.ok.width(), layout.ok.height());
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setGeometry(layout.cancel.left, layout.cancel.top, layout.cancel.width(), layout.cancel.height());
    fit_folder_tree(*dialog, *tree, *instructions, {ok, cancel});
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, tree, model, chosen] {
        const QModelIndex current = tree->currentIndex();
        if (!current.isValid())
            return;  // nothing chosen yet: OK waits for a folder
        if (chosen) {
            chosen->ok = true;
            chosen->path = path_from_qstring(model->filePath(current));
            chosen->display_name = path_from_qstring(model->fileName(current));
        }
        dialog->accept();
    });
    return dialog;
}

QPrinter& application_printer()
{
    static std::unique_ptr<QPrinter> printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
}

void install_qt_common_dialogs()
{
    static QtCommonDialogs backend;
    set_common_dialog_backend(&backend);
}

}  // namespace plat
