#include "windows/glossary/qt/glossary_windows.h"

#include "core/program_services.h"
#include "engine/client/client_context.h"
#include "glossary_tools/counting/count_form.h"
#include "glossary_tools/wizard/enrich.h"
#include "glossary_tools/counting/qt/count_form.h"
#include "glossary_tools/wizard/qt/compile_wizard_form.h"
#include "glossary_tools/wizard/qt/enrich_form.h"
#include "glossary_tools/qt/glossary_merge_window.h"
#include "glossary_tools/edits/qt/reorder_list_form.h"
#include "windows/layouts/layouts.h"
#include "platform/text/codepage.h"
#include "platform/window/window.h"
#include "windows/program/window_services.h"

namespace qx {

namespace {

void help_topic(int topic)
{
    if (const auto& help = window_services().help_topic)
        help(topic);
}

// Whose document the counting command counts. In full screen the person types into the program's own editor,
// and the commands count its text (the focus goes back to it before the copy): its document names the count.
CountClient count_client()
{
    const WindowServices& w = window_services();
    if (current_layout() != kLowerLayout && w.editor_exists && w.editor_exists()) {
        CountClient editor;
        // The count's document name is text of the journal, Windows-1252; the editor's file name is the system's.
        if (w.editor_document_name)
            editor.document = plat::path_for_display(w.editor_document_name());
        return editor;
    }
    return {plat::window_text(Client_Top_Context().window).substr(0, 260), Client_Text(ClientText::ProductLabel),
            Client_Flag(ClientPref::FullRTF)};
}

}  // namespace

void Fill_Glossary_Window_Services()
{
    WindowServices& services = window_services();
    services.show_merge_glossaries = [] { Show_Merge_Glossaries(&help_topic); };
    services.show_reorder_list = [] { Show_Reorder_List(&help_topic); };
    services.run_compile_wizard = [](int mode) { Run_Compile_Wizard(mode, &help_topic); };
    services.document_statistics = [] { Document_Statistics(count_client()); };
    Install_Count_Windows(&help_topic);
    services.enrich_glossary = [] {
        Enrich_Glossary([] {
            if (const auto& refresh = window_services().viewer_refresh)
                refresh();
        });
    };
    Set_Enrich_Form_Runner([](EnrichList& list) {
        EnrichFormPlacement placement;
        placement.read = [](int min_width, int min_height, int& x, int& y, int& width, int& height) {
            Read_Edit_Enrich_Rect(min_width, min_height, min_width, min_height, x, y, width, height);
        };
        placement.write = &Write_Edit_Enrich_Rect;
        return Show_Enrich_Form(list, placement, &help_topic);
    });
}

}  // namespace qx
