#pragma once
// The "Glossary Viewer": View and the Before and After buttons of the workshop show a glossary in it, without its
// frequency prefixes and with each run of empty lines reduced to one.
//
// Contract:
// - `View_Handlers()`: the sweep's defaults with both frequency flags off, where every line that is empty right
//   after an empty line is dropped (entries in the wrong section are dropped and one empty line closes the file,
//   as every sweep does).
// - `View_Glossary_File(glossary, view file, status)`: sweeps the glossary into the view file and shows it; when
//   the sweep wrote nothing the viewer is not shown (an older view file is never shown as this glossary).
// - `Show_Glossary_Viewer(view file, status)`: shows a view file that a preview wrote. The caption follows the
//   file (compared without regard to case): the before-view file "Glossary before transformation", the after-view
//   file "Glossary after transformation", the view file "Current glossary", any other "Glossary Viewer". The status
//   panel shows "Glossary:  " + status. A file that cannot be read gives the "Cannot find file: " box and no viewer.
// - The results tell whether the viewer was shown. The wait cursor shows while the file is made and loaded.
// - The viewer is shown through `window_runner<GlossaryViewer>()` (window_runner.h); the Importer installs the
//   Qt window (importer/workshop/qt/glossary_viewer_window.h).
#include "importer/workshop/sweep.h"
#include "importer/workshop/window_runner.h"

#include "platform/text/screen_text.h"

#include <string>

namespace qx::imp {

class GlossaryViewer {
public:
    static constexpr const char* kCaption = "Glossary Viewer";
    static constexpr const char* kBeforeCaption = "Glossary before transformation";
    static constexpr const char* kAfterCaption = "Glossary after transformation";
    static constexpr const char* kCurrentCaption = "Current glossary";
    static constexpr const char* kStatusPrefix = "Glossary:  ";
    static constexpr const char* kClose = "&Close";
    static constexpr int kClientWidth = 587;
    static constexpr int kClientHeight = 373;
    static constexpr int kStatusBarHeight = 40;
    static constexpr int kFirstPanelWidth = 120;
    static constexpr int kSecondPanelWidth = 300;
    static constexpr int kTabStopPoints = 10;
    static constexpr int kFontPixels = 12;

    bool Load_Viewer_File(const std::string& file);
    // The status names the glossary and its step (the system's bytes): shown as it is written.
    void Set_Viewer_Status(const std::string& status) { status_ = kStatusPrefix + plat::shown_name(status); }

    const std::string& file() const { return file_; }
    const std::string& caption() const { return caption_; }
    const std::string& text() const { return text_; }
    const plat::ScreenText& status() const { return status_; }

private:
    std::string file_;
    std::string caption_ = kCaption;
    std::string text_;
    plat::ScreenText status_;
};

SweepHandlers View_Handlers();
bool View_Glossary_File(const std::string& glossary, const std::string& view_file, const std::string& status);
bool Show_Glossary_Viewer(const std::string& view_file, const std::string& status);

}  // namespace qx::imp
