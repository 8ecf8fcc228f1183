/*
 * Keeps the one note label sink in a static slot and passes string-table notes to it, cut at
 * kNoteTextLimit bytes; when the sink is empty, Show_Note does nothing.
 */
#include "core/hints/note_label.h"

#include "core/strings/string_table.h"

namespace qx {

namespace {

NoteLabelSink& sink()
{
    static NoteLabelSink label;
    return label;
}

}  // namespace

void Set_Note_Label(NoteLabelSink label) { sink() = std::move(label); }

void Clear_Note_Label() { sink() = nullptr; }

bool Has_Note_Label() { return static_cast<bool>(sink()); }

std::string Note_Text(unsigned text_id)
{
    std::string text = res_string(text_id);
    if (text.size() > kNoteTextLimit)
        text.resize(kNoteTextLimit);
    return text;
}

void Show_Note(unsigned text_id)
{
    if (sink())
        sink()(Note_Text(text_id));
}

}  // namespace qx
