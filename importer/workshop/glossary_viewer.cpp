/*
 * Prepares and shows the glossary viewer. View_Glossary_File sweeps a glossary through
 * View_Handlers into a view file, then Show_Glossary_Viewer loads that file into a GlossaryViewer
 * and runs the window. The caption is chosen by matching the path against the before, after and
 * current view files. All of View_Handlers' line handlers share one flag, so runs of empty lines
 * collapse even across section boundaries.
 */
#include "importer/workshop/glossary_viewer.h"

#include "importer/workshop/steps.h"
#include "importer/workshop/workshop_kit.h"
#include "platform/files/files.h"

#include <memory>
#include <optional>

namespace qx::imp {

namespace {

// With equal lengths, a case-insensitive prefix match amounts to equality without case.
bool same_without_case(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && Starts_Without_Case(a, b);
}

// Runs `action` unless this line is empty and so was the line before it.
SweepHandler skipping_repeated_empty_lines(const std::shared_ptr<bool>& previous_empty, void (*action)())
{
    // The shared flag is updated only when the action runs, so after an empty entry line an empty
    // header line is dropped too.
    return [previous_empty, action] {
        const bool empty = sweep_line().line.empty();
        if (empty && *previous_empty)
            return;
        *previous_empty = empty;
        action();
    };
}

}  // namespace

bool GlossaryViewer::Load_Viewer_File(const std::string& file)
{
    // On a read failure the viewer keeps its earlier file, caption and text.
    std::optional<std::string> text = plat::read_whole_file(file);
    if (!text)
        return false;
    file_ = file;
    // Checked in order before, after, current; a path that matches none gets the plain caption.
    if (same_without_case(file, Old_View_File()))
        caption_ = kBeforeCaption;
    else if (same_without_case(file, New_View_File()))
        caption_ = kAfterCaption;
    else if (same_without_case(file, View_File()))
        caption_ = kCurrentCaption;
    else
        caption_ = kCaption;
    text_ = std::move(*text);
    return true;
}

SweepHandlers View_Handlers()
{
    SweepHandlers handlers = Default_Sweep_Handlers();
    handlers.word_frequencies = handlers.phrase_frequencies = false;
    // A fresh flag per table, so sweeps that use separate tables do not share state.
    const auto previous_empty = std::make_shared<bool>(false);
    for (SweepSlot slot : {kSlotTitle, kSlotWordsHeader, kSlotPhrasesHeader, kSlotEnd, kSlotOther, kSlotInclude})
        handlers[slot] = skipping_repeated_empty_lines(previous_empty, Copy_Line);
    handlers[kSlotWordEntry] = skipping_repeated_empty_lines(previous_empty, Write_Word_Entry);
    handlers[kSlotPhraseEntry] = skipping_repeated_empty_lines(previous_empty, Write_Phrase_Entry);
    return handlers;
}

bool View_Glossary_File(const std::string& glossary, const std::string& view_file, const std::string& status)
{
    {
        // The inner scope ends the wait cursor before the viewer opens.
        const Hourglass hourglass;
        if (!Sweep_Glossary(glossary, view_file, View_Handlers()))
            return false;
    }
    return Show_Glossary_Viewer(view_file, status);
}

bool Show_Glossary_Viewer(const std::string& view_file, const std::string& status)
{
    GlossaryViewer viewer;
    {
        // The wait cursor covers only loading and the status; it ends before the window runs.
        const Hourglass hourglass;
        if (!viewer.Load_Viewer_File(view_file)) {
            Cannot_Find_File_Box(view_file);
            return false;
        }
        viewer.Set_Viewer_Status(status);
    }
    window_runner<GlossaryViewer>().Show(viewer);
    return true;
}

}  // namespace qx::imp
