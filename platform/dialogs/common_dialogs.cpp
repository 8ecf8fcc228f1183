/*
 * Sends each common-dialog call to the installed backend or, when none is installed, to a
 * process-wide scripted backend. The scripted backend records every request and answers from a
 * queue. Helpers parse "caption|pattern" filter texts and match extensions to filters.
 * save_file_dialog uses them to append the chosen filter's extension to a returned name that lacks
 * one.
 */
#include "platform/dialogs/common_dialogs.h"

namespace plat {
namespace {

CommonDialogBackend*& installed_backend()
{
    // It is returned by reference so set_common_dialog_backend can overwrite it.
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
    // The loop uses <= so the part after the last bar counts. "A|*.a|B" gives parts A, *.a and B,
    // and the unpaired B is dropped. An empty text gives no filters.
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
    // An empty queue answers with a default answer, whose ok is false: a cancel.
    if (answers_.empty())
        return {};
    DialogAnswer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

DialogAnswer ScriptedCommonDialogs::record(DialogCall call)
{
    // The call is recorded before the answer is taken, so calls() grows even when the queue is
    // empty.
    calls_.push_back(std::move(call));
    return next();
}

DialogAnswer ScriptedCommonDialogs::open_file(const FileDialogRequest& request)
{
    // Only the slot for this kind is filled; the other request slots stay default.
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

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The extension of the one kind a pattern lists ("*.txt"), else empty ("*.*", "*", "*.doc;*.docx").
std::string single_extension(const std::string& pattern)
{
    // The pattern must start with "*." and have something after it.
    if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0)
        return {};
    const std::string extension = pattern.substr(2);
    // Wildcards, lists, spaces or a second dot give no single kind: "*.tar.gz" and "*.doc;*.docx"
    // both give empty.
    if (extension.find_first_of("*?;. ") != std::string::npos)
        return {};
    return extension;
}

// The name's extension without its dot; empty when the last part of the path has none.
std::string extension_of(const std::string& path)
{
    // Only '/' separates. A dot before the last slash belongs to a folder ("dir.v1/readme" has
    // none), and a trailing dot gives empty.
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 == path.size())
        return {};
    return path.substr(dot + 1);
}

// Both strings are taken by value because they are lowered in place. Only ASCII letters fold.
bool same_extension(std::string a, std::string b)
{
    for (char& c : a)
        c = lower(c);
    for (char& c : b)
        c = lower(c);
    return a == b;
}

}  // namespace

std::string extension_for_filter(const FileDialogRequest& request, int filter_index)
{
    // An index outside 1..size, including 0, falls back to the default extension.
    if (filter_index >= 1 && filter_index <= static_cast<int>(request.filters.size()))
        if (std::string own = single_extension(request.filters[static_cast<size_t>(filter_index - 1)].pattern);
            !own.empty())
            return own;
    return request.default_extension;
}

int filter_for_name(const std::vector<FileFilter>& filters, const std::string& name)
{
    const std::string extension = extension_of(name);
    // A name without an extension matches no filter, not even "*.*".
    if (extension.empty())
        return 0;
    for (size_t i = 0; i < filters.size(); ++i)
        if (same_extension(single_extension(filters[i].pattern), extension))
            return static_cast<int>(i) + 1;
    return 0;
}

DialogAnswer open_file_dialog(const FileDialogRequest& request) { return backend().open_file(request); }

DialogAnswer save_file_dialog(const FileDialogRequest& request)
{
    DialogAnswer answer = backend().save_file(request);
    // With no slash, slash + 1 wraps to 0, so a bare name counts as named. A path ending in '/'
    // does not.
    const size_t slash = answer.path.find_last_of('/');
    const bool named = !answer.path.empty() && slash + 1 < answer.path.size();
    // Only the last path part is searched for a dot: "/tmp/report" gets an extension,
    // "/tmp/report.old" is left as is.
    if (answer.ok && named && answer.path.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) {
        const std::string extension =
            extension_for_filter(request, answer.filter_index > 0 ? answer.filter_index : request.filter_index);
        if (!extension.empty())
            answer.path += "." + extension;
    }
    return answer;
}
DialogAnswer browse_folder_dialog(const FolderDialogRequest& request) { return backend().browse_folder(request); }
DialogAnswer font_dialog(const FontDialogRequest& request) { return backend().choose_font(request); }
DialogAnswer print_dialog(const PrintDialogRequest& request) { return backend().print_setup(request); }

ScriptedCommonDialogs& scripted_common_dialogs()
{
    static ScriptedCommonDialogs scripted;
    return scripted;
}

// The pointer is stored, not owned.
void set_common_dialog_backend(CommonDialogBackend* backend) { installed_backend() = backend; }

}  // namespace plat
