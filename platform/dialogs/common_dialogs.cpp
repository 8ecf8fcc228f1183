#include "platform/dialogs/common_dialogs.h"

namespace plat {
namespace {

CommonDialogBackend*& installed_backend()
{
    static CommonDialogBackend* backend = nullptr;
    return backend;
}

CommonDialogBackend& backend()
{
    CommonDialogBackend* installed = installed_backend();
    return installed ? *installed : scripted_common_dialogs();
}

}  // namespace

std::vector<FileFilter> parse_file_filter(const std::string& filter)
{
    std::vector<FileFilter> filters;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= filter.size()) {
        size_t bar = filter.find('|', start);
        if (bar == std::string::npos)
            bar = filter.size();
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        filters.push_back({parts[i], parts[i + 1]});
    return filters;
}

DialogAnswer ScriptedCommonDialogs::next()
{
    if (answers_.empty())
        return {};
    DialogAnswer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

DialogAnswer ScriptedCommonDialogs::record(DialogCall call)
{
    calls_.push_back(std::move(call));
    return next();
}

DialogAnswer ScriptedCommonDialogs::open_file(const FileDialogRequest& request)
{
    return record({DialogKind::open_file, request, {}, {}, {}});
}

DialogAnswer ScriptedCommonDialogs::save_file(const FileDialogRequest& request)
{
    return record({DialogKind::save_file, request, {}, {}, {}});
}

DialogAnswer ScriptedCommonDialogs::browse_folder(const FolderDialogRequest& request)
{
    return record({DialogKind::folder, {}, request, {}, {}});
}

DialogAnswer ScriptedCommonDialogs::choose_font(const FontDialogRequest& request)
{
    return record({DialogKind::font, {}, {}, request, {}});
}

DialogAnswer ScriptedCommonDialogs::print_setup(const PrintDialogRequest& request)
{
    return record({DialogKind::print, {}, {}, {}, request});
}

void ScriptedCommonDialogs::push_path(const std::string& path, const std::string& display_name)
{
    DialogAnswer answer;
    answer.ok = true;
    answer.path = path;
    answer.display_name = display_name;
    answers_.push_back(std::move(answer));
}

void ScriptedCommonDialogs::push_font(const LogFont& font)
{
    DialogAnswer answer;
    answer.ok = true;
    answer.font = font;
    answers_.push_back(std::move(answer));
}

void ScriptedCommonDialogs::push_ok()
{
    DialogAnswer answer;
    answer.ok = true;
    answers_.push_back(std::move(answer));
}

void ScriptedCommonDialogs::push_cancel() { answers_.push_back(DialogAnswer{}); }

void ScriptedCommonDialogs::reset()
{
    answers_.clear();
    calls_.clear();
}

DialogAnswer open_file_dialog(const FileDialogRequest& request) { return backend().open_file(request); }
DialogAnswer save_file_dialog(const FileDialogRequest& request) { return backend().save_file(request); }
DialogAnswer browse_folder_dialog(const FolderDialogRequest& request) { return backend().browse_folder(request); }
DialogAnswer font_dialog(const FontDialogRequest& request) { return backend().choose_font(request); }
DialogAnswer print_dialog(const PrintDialogRequest& request) { return backend().print_setup(request); }

ScriptedCommonDialogs& scripted_common_dialogs()
{
    static ScriptedCommonDialogs scripted;
    return scripted;
}

void set_common_dialog_backend(CommonDialogBackend* backend) { installed_backend() = backend; }

}  // namespace plat
