/*
 * Runs the journal merge window modally over its owner. A function-local static pointer names the
 * open form while exec runs, so Journal_Merge_Form can reach it and a second call returns at once.
 * After exec the form is unlinked from its controller and the pointer is cleared.
 */
#include "reporter/journal/qt/journal_merge_window.h"

#include "glossary_tools/merge/qt/merge_form.h"
#include "platform/qt/screen_placement.h"
#include "reporter/journal/journal_merge.h"

namespace qx {

namespace {

TMergeForm*& open_form()
{
    static TMergeForm* form = nullptr;
    return form;
}

}  // namespace

TMergeForm* Journal_Merge_Form() { return open_form(); }

void Run_Journal_Merge(QWidget* owner, const std::function<void(int topic)>& help)
{
    if (open_form())
        return;
    TMergeForm form(owner, Journal_Merge_Look(), help);
    open_form() = &form;
    Journal_Merge_dialog controller(form);
    form.Link(&controller);
    controller.Note(kStrMergeNoteStart);
    controller.Init_Paths();
    controller.Show_Folder();
    controller.Fill_Input_List();
    plat::keep_frame_on_screen(&form);
    form.exec();
    form.Link(nullptr);
    open_form() = nullptr;
}

}  // namespace qx
