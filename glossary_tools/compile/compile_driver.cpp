/*
 * Runs one glossary compilation and remembers where its result lies. Compile_Glossary first resets
 * the error set and the remembered path, then opens the progress meter and the compile log and
 * installs the compiler's stream and collection error handlers. It runs the word pass, and then
 * the phrase pass; the two passes share a word-code temp file that is deleted afterwards. The
 * error set decides the ending: success publishes the glossary path, while an abort deletes the
 * glossary and shows one box per set error. The handlers are removed before returning on both
 * endings.
 */
#include "glossary_tools/compile/compile_driver.h"

#include "core/install/environment.h"
#include "core/text/letters.h"
#include "core/minidos/message_boxes.h"
#include "core/program_services.h"
#include "core/strings/string_table.h"
#include "glossary_tools/compile/collections.h"
#include "glossary_tools/compile/compile_errors.h"
#include "glossary_tools/compile/compile_log.h"
#include "glossary_tools/compile/phrase_pass.h"
#include "glossary_tools/compile/word_pass.h"
#include "glossary_tools/documents/buffered_stream.h"
#include "glossary_tools/wizard/progress_meter.h"
#include "platform/dialogs/message_box.h"
#include "platform/text/codepage.h"
#include "platform/text/screen_text.h"

#include <cstdio>

namespace qx {

namespace {

// String-table numbers of the driver's captions, log texts and boxes.
enum : unsigned {
    kStrAborted = 320,
    kStrTooLarge = 321,
    kStrTooManyWords = 322,
    kStrEmptyInput = 323,
    kStrEnriching = 324,
    kStrCompilingFor = 325,
    kStrInputFile = 326,
    kStrOutputFile = 327,
    kStrSpaces = 328,
    kStrMinFrequency = 329,
    kStrMaxPhrase = 330,
    kStrNormalEnding = 331,
    kStrAbnormal = 332,
    kStrSeeTheLog = 333,
};

std::string& output_path()
{
    // Cleared at the start of every run and filled only when a compilation succeeds.
    static std::string path;
    return path;
}

std::string temp_file(const char* name) { return installation().Temp_Folder + "/" + name; }

plat::ScreenText meter_title(const std::string& input_path)
{
    // In enrich mode the title is one fixed text and the input file is not named.
    if (compile_options().enrich)
        return plat::ScreenText(res_string(kStrEnriching));
    // The file name is what follows the last '/' or '\': "/data/draft.txt" gives "Draft.txt" after
    // the capital below.
    std::string file = input_path;
    if (const std::size_t slash = file.find_last_of("/\\"); slash != std::string::npos)
        file.erase(0, slash + 1);
    // The name as it is written, its first letter a to z in capitals.
    if (!file.empty() && file[0] >= 'a' && file[0] <= 'z')
        file[0] = static_cast<char>(file[0] - 'a' + 'A');
    const plat::ScreenText name = plat::shown_name(file);
    plat::ScreenText title(res_string(kStrCompilingFor));
    // The name is left off entirely, not shortened, when title and name together would reach
    // kMaxPath characters.
    if (title.characters() + name.characters() < kMaxPath)
        title += name;
    return title;
}

void outcome_box(const plat::ScreenText& text)
{
    plat::message_box(program_services().main_window, text, res_string(kStrAborted),
                      plat::MB_OK | plat::MB_ICONSTOP | kBoxModality);
}

void report_abort()
{
    // Each set error gets its own box, in this order, so two set errors show two boxes; a cancel
    // only goes into the log.
    if (Compile_Error_Set(kCompileFatal))
        outcome_box(res_string(kStrSeeTheLog) + plat::shown_name(Compile_Log_Path()));
    if (Compile_Error_Set(kCompileTooLarge))
        outcome_box(plat::ScreenText(res_string(kStrTooLarge)));
    if (Compile_Error_Set(kCompileTooManyWords))
        outcome_box(plat::ScreenText(res_string(kStrTooManyWords)));
    if (Compile_Error_Set(kCompileNoWords))
        outcome_box(plat::ScreenText(res_string(kStrEmptyInput)));
    if (Compile_Error_Set(kCompileCancelled))
        Log_Res_Item(kStrCompileCancelled);
}

}  // namespace

std::string Compile_Log_Path() { return temp_file(kCompileLogName); }

const std::string& Compiled_Glossary_Path() { return output_path(); }

void Reset_Compile_Errors() { Clear_Compile_Errors(); }

bool Compile_Glossary(const std::string& input_path, plat::Hwnd owner, bool enrich, CompileResult* result)
{
    output_path().clear();
    Clear_Compile_Errors();
    Load_Compile_Options(enrich);
    const CompileOptions& o = compile_options();
    Meter_Open(owner, meter_title(input_path), kCompilePhases);

    // Installed before the log opens and the passes run, so stream errors and base collection
    // errors of the whole compilation land in the error set.
    set_stream_error_hook([](Buffered_Stream_Object& stream) { Compile_Stream_Error(stream); });
    Set_Base_Collection_Error(&Compile_Base_Collection_Error);
    const std::string output = temp_file(kCompiledGlossaryName);
    const std::string codes = temp_file(kWordCodeFileName);
    Open_Compile_Log(Compile_Log_Path());
    // The log is a Windows-1252 text: the names in it are converted.
    Log_Res_Text(kStrInputFile, plat::path_for_display(input_path));
    Log_Res_Text(kStrOutputFile, plat::path_for_display(output));
    Log_Res_Item(kStrSpaces);
    Log_Res_Number(o.min_word_frequency, kStrMinFrequency);
    Log_Res_Number(o.max_phrase, kStrMaxPhrase);

    auto words = Compile_Words(input_path, codes, output);
    // The phrase pass needs the word tables, so it runs only when the word pass returned them and
    // no error is set.
    if (words && !Compile_Aborted())
        Compile_Phrases(codes, *words, output);
    // The word-code file is removed whether the passes succeeded or not.
    std::remove(codes.c_str());
    const CompileCounters& n = compile_counters();
    // The counts are copied on an abort too, so they then show how far the passes came.
    if (result)
        *result = CompileResult{n.groups_written, n.phrases_written, n.words_written, n.words_loaded};
    words.reset();

    const bool aborted = Compile_Aborted();
    if (!aborted) {
        Meter_Close();
        Log_Res_Line(kStrNormalEnding);
        // Only here does Compiled_Glossary_Path become non-empty.
        output_path() = output;
    } else {
        // Whatever a pass left of the glossary goes; the log says how far it came.
        std::remove(output.c_str());
        report_abort();
        Meter_Close();
        Log_Res_Line(kStrAbnormal);
    }
    Close_Compile_Log();
    set_stream_error_hook(nullptr);
    // Without a base handler, a collection error afterwards only refuses the operation instead of
    // ending a compilation.
    Set_Base_Collection_Error(nullptr);
    return !aborted;
}

}  // namespace qx
