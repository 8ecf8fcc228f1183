/*
 * Keeps the single glossary viewer window in a function-local static, together with the maker that
 * builds it. Open_View_Glossary_Form either brings the open window forward or asks the maker for a
 * new one and shows it. The Show_View_Glossary family opens the viewer first and then hands its
 * arguments to the form, while the Viewer_ operations act only on a viewer that is already open.
 * Close_View_Glossary_Form destroys the window and returns the focus. Fill_Viewer_Services wires
 * all of this into window_services() and fills two engine_services() handlers.
 */
#include "windows/glossary/viewer_services.h"

#include "core/glossary/active_glossaries.h"
#include "core/glossary/glossary.h"
#include "engine/engine_services.h"
#include "windows/glossary/glossary_viewer.h"
#include "windows/program/main_form.h"
#include "windows/program/window_services.h"

#include <utility>

namespace qx {

namespace {

// AddEntry passes its data as text only for source 2, which is how the API's expansion reaches the
// editor.
constexpr int kAddFromApiText = 2;

// The window is non-null exactly while a viewer is open.
struct ViewerState {
    ViewerWindowMaker maker;
    std::unique_ptr<ViewerWindow> window;
};

ViewerState& state()
{
    // Constructed on the first call and shared by every function here.
    static ViewerState s;
    return s;
}

// The open viewer's form after it was opened (or found open); null without a maker.
TViewGlossaryForm* opened(plat::Hwnd owner)
{
    Open_View_Glossary_Form(owner);
    return View_Glossary_Form();
}

}  // namespace

void Set_Viewer_Window_Maker(ViewerWindowMaker maker) { state().maker = std::move(maker); }

TViewGlossaryForm* View_Glossary_Form() { return state().window ? &state().window->form() : nullptr; }

ViewerWindow* View_Glossary_Window() { return state().window.get(); }

void Open_View_Glossary_Form(plat::Hwnd owner)
{
    ViewerState& s = state();
    if (s.window) {
        s.window->bring_forward();
        return;
    }
    if (!s.maker)
        return;
    // The maker may return null. The window then stays empty and the next open calls the maker
    // again.
    s.window = s.maker(owner);
    if (s.window)
        s.window->show();
}

void Show_View_Glossary(plat::Hwnd owner, glossaryT* glossary)
{
    // The viewer is opened even when `glossary` is null, but it is only given a non-null one.
    if (TViewGlossaryForm* form = opened(owner); form && glossary)
        form->Show_Glossary(glossary);
}

void Show_View_Glossary_File(plat::Hwnd owner, const std::string& path)
{
    // The file is always opened as a general glossary, whatever its contents.
    if (TViewGlossaryForm* form = opened(owner))
        form->SetGlossary(path, kGeneralGlossary);
}

void Show_View_Glossary_Word(plat::Hwnd owner, glossaryT* glossary, const pairT* entry)
{
    if (TViewGlossaryForm* form = opened(owner))
        form->Show_Word(glossary, entry);
}

void Show_View_Glossary_Phrase(plat::Hwnd owner, glossaryT* glossary, const pairT* entry)
{
    if (TViewGlossaryForm* form = opened(owner))
        form->Show_Phrase(glossary, entry);
}

void Show_View_Glossary_At_Text(plat::Hwnd owner, glossaryT* glossary, const char* position, const pairT* item)
{
    if (TViewGlossaryForm* form = opened(owner))
        form->Show_At_Text(glossary, position, item);
}

void Viewer_Set_Glossary(glossaryT* glossary)
{
    // Unlike the Show_ functions, this never opens a viewer.
    if (TViewGlossaryForm* form = View_Glossary_Form(); form && glossary)
        form->Show_Glossary(glossary);
}

void Viewer_Refresh()
{
    if (TViewGlossaryForm* form = View_Glossary_Form())
        form->Redisplay();
}

void Viewer_Add_Entry(int source, const std::string& data)
{
    if (TViewGlossaryForm* form = View_Glossary_Form())
        form->AddEntry(source, data);
}

void Close_View_Glossary_Form()
{
    // The window is moved out of the state before it is destroyed. While the form tears down,
    // View_Glossary_Form() therefore already returns null. Return_Focus runs only when a window
    // existed.
    std::unique_ptr<ViewerWindow> window = std::move(state().window);
    if (!window)
        return;
    window.reset();
    Return_Focus();
}

void Fill_Viewer_Services()
{
    WindowServices& w = window_services();
    w.viewer_exists = [] { return View_Glossary_Form() != nullptr; };
    w.hide_viewer = [] {
        if (ViewerWindow* window = View_Glossary_Window())
            window->hide();
    };
    w.show_viewer = [] {
        if (ViewerWindow* window = View_Glossary_Window())
            window->show_again();
    };
    w.show_view_glossary_file = Show_View_Glossary_File;
    w.viewer_refresh = Viewer_Refresh;
    w.show_view_glossary = Show_View_Glossary;
    w.show_view_glossary_word = Show_View_Glossary_Word;
    w.show_view_glossary_phrase = Show_View_Glossary_Phrase;
    w.show_view_glossary_at_text = Show_View_Glossary_At_Text;
    w.viewer_set_glossary = Viewer_Set_Glossary;
    w.viewer_bring_forward = [] {
        if (ViewerWindow* window = View_Glossary_Window())
            window->bring_forward();
    };
    w.viewer_add_entry = Viewer_Add_Entry;
    // This destroys the window like Close_View_Glossary_Form but does not return the focus.
    w.free_viewer = [] { state().window.reset(); };
    EngineServices& e = engine_services();
    // The message API's add-entry request: the viewer on the current glossary, adding an entry whose expansion
    // is the API's text.
    if (!e.add_glossary_entry)
        e.add_glossary_entry = [](const std::string& expansion) {
            // Each engine handler is installed only when none is set, so a handler already there
            // is kept. The add request is dropped when no glossary is current.
            glossaryT* current = Current_Glossary();
            if (!current)
                return;
            Show_View_Glossary(engine_services().main_window, current);
            Viewer_Add_Entry(kAddFromApiText, expansion);
        };
    // The advisory tables' "view this entry": the viewer at that entry of its glossary.
    if (!e.view_entry)
        e.view_entry = [](const pairT* entry, const glossaryT* glossary) {
            if (!entry || !glossary)
                return;
            // The Show_ functions take a non-const glossary, so the const is cast away.
            auto* g = const_cast<glossaryT*>(glossary);
            // Single-letter entries are shown among the words and all others among the phrases.
            if (entry->Is_Single_Letter())
                Show_View_Glossary_Word(engine_services().main_window, g, entry);
            else
                Show_View_Glossary_Phrase(engine_services().main_window, g, entry);
        };
}

}  // namespace qx
