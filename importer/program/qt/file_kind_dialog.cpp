#include "importer/program/qt/file_kind_dialog.h"

#include "importer/kernel/file_kind.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/common_dialogs_qt.h"
#include "platform/window/qt/widget_window.h"

#include <QFileDialog>
#include <QShowEvent>
#include <QStyle>
#include <algorithm>

namespace qx::imp {

namespace {

class KindDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void showEvent(QShowEvent* event) override
    {
        QFileDialog::showEvent(event);
        if (placed_)
            return;
        placed_ = true;
        move(File_Kind_Dialog_Position(pos(), style()->pixelMetric(QStyle::PM_TitleBarHeight)));
    }

private:
    bool placed_ = false;
};

class QtRunner : public FileKindRunner {
public:
    plat::DialogAnswer Run(const plat::FileDialogRequest& request, bool save) override
    {
        QWidget* parent = nullptr;
        if (request.owner)
            if (QWidget* owner = plat::widget_of(request.owner))
                parent = owner->window();
        std::unique_ptr<QFileDialog> dialog(Make_File_Kind_Dialog(request, save, parent));
        const bool accepted = dialog->exec() == QDialog::Accepted;
        return File_Kind_Answer(*dialog, accepted);
    }
};

QStringList name_filters(const plat::FileDialogRequest& request)
{
    QStringList filters;
    for (const plat::FileFilter& filter : request.filters)
        filters << QStringLiteral("%1 (%2)").arg(plat::to_qstring(filter.caption),
                                                 plat::to_qstring(filter.pattern).replace(';', ' '));
    return filters;
}

bool is_pattern(const std::string& name)
{
    return name.find_first_of("*?") != std::string::npos;
}

}  // namespace

QPoint File_Kind_Dialog_Position(QPoint placed, int caption_height)
{
    return QPoint(std::max(0, placed.x() + caption_height), std::max(0, placed.y() + 2 * caption_height));
}

QFileDialog* Make_File_Kind_Dialog(const plat::FileDialogRequest& request, bool save, QWidget* parent)
{
    auto* dialog = new KindDialog(parent, plat::to_qstring(request.title), plat::path_to_qstring(request.folder));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    plat::fit_file_columns(*dialog);
    // The captions carry their patterns as written; the patterns themselves stay out of sight.
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !(request.options & plat::OFN_OVERWRITEPROMPT));
    // Patterns such as "*.GLO" are written in capitals for a system that ignores case.
    dialog->setFilter(dialog->filter() & ~QDir::CaseSensitive);
    // Only a name being saved takes the default extension: an open dialog adding it could never reach a file
    // without one.
    if (save && !request.default_extension.empty())
        dialog->setDefaultSuffix(plat::to_qstring(request.default_extension));
    const QStringList filters = name_filters(request);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        const int index = std::clamp(request.filter_index, 1, static_cast<int>(filters.size()));
        dialog->selectNameFilter(filters[index - 1]);
    }
    // A pattern in the file box only lists a kind of file, which the filter already does.
    if (!request.file_name.empty() && !is_pattern(request.file_name))
        dialog->selectFile(plat::path_to_qstring(request.file_name));
    return dialog;
}

plat::DialogAnswer File_Kind_Answer(const QFileDialog& dialog, bool accepted)
{
    plat::DialogAnswer answer;
    if (!accepted || dialog.selectedFiles().isEmpty())
        return answer;
    answer.ok = true;
    answer.path = plat::path_from_qstring(dialog.selectedFiles().first());
    // The dialog names the chosen filter by its caption alone, its patterns hidden.
    const QString chosen = dialog.selectedNameFilter();
    const QStringList filters = dialog.nameFilters();
    for (int i = 0; i < filters.size(); ++i) {
        if (filters[i] == chosen || filters[i].startsWith(chosen + QStringLiteral(" ("))) {
            answer.filter_index = i + 1;
            break;
        }
    }
    return answer;
}

void Install_Qt_File_Kind_Runner()
{
    static QtRunner runner;
    set_file_kind_runner(&runner);
}

}  // namespace qx::imp
