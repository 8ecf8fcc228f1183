/*
 * Runs the glossary merge window. It builds the form from the glossary merge look, links a
 * Merge_dialog controller to it, primes the controller with a note, its paths, its folder and the
 * input list, and then runs the form modally. The note label and hint pauses are redirected for
 * the window's lifetime and restored afterwards. The form is unlinked before the stack-held
 * controller is destroyed, so no later event reaches it.
 */
#include "glossary_tools/qt/glossary_merge_window.h"

#include "core/hints/hint_pauses.h"
#include "core/hints/note_label.h"
#include "core/program_services.h"
#include "glossary_tools/glossary_merge.h"
#include "glossary_tools/merge/qt/merge_form.h"
#include "platform/window/qt/widget_window.h"

namespace qx {

namespace {

TMergeForm*& open_form()
{
    static TMergeForm* form = nullptr;
    return form;
}

}  // namespace

TMergeForm* Merge_Glossaries_Form() { return open_form(); }

void Show_Merge_Glossaries(const std::function<void(int topic)>& help)
{
    if (open_form())
        return;
    Set_Long_Hint_Pauses();
    TMergeForm form(plat::widget_of(program_services().main_window), Glossary_Merge_Look(), help);
    open_form() = &form;
    // The note label captures the form by reference, and Clear_Note_Label runs before the form
    // goes out of scope.
    Set_Note_Label([&form](const std::string& text) { form.Set_Note(text); });
    Merge_dialog controller(form);
    form.Link(&controller);
    controller.Note(kStrMergeNoteStart);
    controller.Init_Paths();
    controller.Show_Folder();
    controller.Fill_Input_List();
    form.exec();
    Clear_Note_Label();
    Restore_Hint_Pauses();
    form.Link(nullptr);
    open_form() = nullptr;
}

}  // namespace qx
