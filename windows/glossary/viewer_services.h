#pragma once
// The program's one glossary viewer and the operations through which the main window's menus and popups, the
// message API and the output engine open it.
//
// Contract:
// - At most one viewer at a time. A window maker (the Qt one, windows/glossary/qt/glossary_viewer_view.h; tests their
//   own) makes the window around the viewer form; without a maker the viewer is never opened.
// - `Open_View_Glossary_Form` makes and shows the viewer, or brings the open one to the front (restoring it
//   when it is minimised). The `Show_View_Glossary` family opens it and shows a glossary; the `Viewer_`
//   operations do nothing while no viewer is open.
// - `Close_View_Glossary_Form` (the window's close) frees the form, which releases every glossary it browsed,
//   and gives the focus back as after a main-window command.
// - `Fill_Viewer_Services` puts these operations into window_services(). Main thread only.
#include "platform/window/messages.h"

#include <functional>
#include <memory>
#include <string>

namespace qx {

class glossaryT;
class TViewGlossaryForm;
struct pairT;

class ViewerWindow {
public:
    virtual ~ViewerWindow() = default;
    virtual TViewGlossaryForm& form() = 0;
    virtual void show() = 0;           // shown and in front
    virtual void bring_forward() = 0;  // in front, or restored when minimised
    virtual void hide() = 0;
    virtual void show_again() = 0;  // shown after `hide`, without taking the focus
};

using ViewerWindowMaker = std::function<std::unique_ptr<ViewerWindow>(plat::Hwnd owner)>;
void Set_Viewer_Window_Maker(ViewerWindowMaker maker);

TViewGlossaryForm* View_Glossary_Form();
ViewerWindow* View_Glossary_Window();

void Open_View_Glossary_Form(plat::Hwnd owner);
void Show_View_Glossary(plat::Hwnd owner, glossaryT* glossary);
void Show_View_Glossary_File(plat::Hwnd owner, const std::string& path);
void Show_View_Glossary_Word(plat::Hwnd owner, glossaryT* glossary, const pairT* entry);
void Show_View_Glossary_Phrase(plat::Hwnd owner, glossaryT* glossary, const pairT* entry);
void Show_View_Glossary_At_Text(plat::Hwnd owner, glossaryT* glossary, const char* position, const pairT* item);
void Viewer_Set_Glossary(glossaryT* glossary);
void Viewer_Refresh();
void Viewer_Add_Entry(int source, const std::string& data);
void Close_View_Glossary_Form();

void Fill_Viewer_Services();

}  // namespace qx
