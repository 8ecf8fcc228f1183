/*
 * Opens and closes the glossary of a dialog-run import and records the outcome in the caller's
 * ConversionResult. Init_Dialog_Glossary must succeed before entries are added;
 * Finish_Dialog_Glossary then saves the glossary and reports.
 */
#include "importer/documents/dialog_glossary.h"

#include "core/minidos/clipboard_cursor.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/import_kit.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/importer_boxes.h"

namespace qx::imp {

namespace {

void say(std::string_view text, std::string_view caption)
{
    QuietMessageBox(0, text, caption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

}  // namespace

bool Init_Dialog_Glossary(TGlossary& glossary, const std::string& target, std::string_view caption,
                          ConversionResult& result)
{
    try {
        glossary.Init(target);
        return true;
    } catch (const Silent_Abort&) {
        say("Glossary creation failed.", caption);
        result.reason = NotWrittenReason::Glossary_Not_Created;
        return false;
    }
}

void Finish_Dialog_Glossary(TGlossary& glossary, const std::string& target, std::string_view caption,
                            ConversionResult& result)
{
    Note_Full_Lists(glossary, result);
    result.left_out = glossary.Left_Out().size();
    // The shared Keep_Abbreviations setting of the import chooses the save form.
    const bool written = import_state().Keep_Abbreviations ? glossary.SaveCondensed() : glossary.Save();
    Show_Arrow();
    if (written) {
        // Any entry left out, any full list or any damaged place marks the file as written with
        // losses.
        const bool lossy =
            result.left_out > 0 || result.words_full || result.phrases_full || !result.damaged.empty();
        result.status = lossy ? ConversionStatus::Written_With_Losses : ConversionStatus::Written;
        Show_Conversion_Done(target, result.damaged);
    } else {
        result.reason = NotWrittenReason::Save_Failed;
    }
    // The full-list messages are shown even when saving failed.
    if (result.words_full)
        say("Words partially imported.", caption);
    if (result.phrases_full)
        say("Phrases partially imported.", caption);
}

}  // namespace qx::imp
