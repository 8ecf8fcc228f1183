#pragma once
// The live samples of the options dialog's Colors, Fonts and Details pages: a sample advisory table built over
// the page's panel, the colour and font sample labels, the width bars and check boxes that shape the sample,
// and the colour and font choosers that change them. The colours go through the decor's sample colours
// (core/tables/decor.h), so the sample shows exactly what the advisory tables will.
//
// Contract:
// - `option_samples()` is the one record; `reset_option_samples()` drops the sample table and the views
//   (tests). The views are callbacks that the dialog's view registers; an empty one is skipped.
// - The choosers have two backends, as the message boxes do: the scripted one (the default) records every
//   call and answers from a queue (empty: cancel); the Qt one (QColorDialog with the 16 custom colours, and a
//   small font dialog of faces, styles and sizes 6 to 18) is installed by the program.
// - Main thread only.
#include "core/tables/table.h"
#include "platform/window/messages.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qx {

class expansionTableT;

struct AdvisoryFontChoice {
    std::string name;
    std::string style;
    int size = 10;
    bool operator==(const AdvisoryFontChoice&) const = default;
};

class SampleChooserBackend {
public:
    virtual ~SampleChooserBackend() = default;
    virtual std::optional<plat::ColorRef> choose_color(plat::Hwnd owner, plat::ColorRef initial,
                                                       const std::array<plat::ColorRef, 16>& custom) = 0;
    virtual std::optional<AdvisoryFontChoice> choose_font(plat::Hwnd owner, const AdvisoryFontChoice& initial) = 0;
};

class ScriptedSampleChoosers : public SampleChooserBackend {
public:
    struct ColorCall {
        plat::ColorRef initial = 0;
        std::array<plat::ColorRef, 16> custom{};
    };
    std::optional<plat::ColorRef> choose_color(plat::Hwnd owner, plat::ColorRef initial,
                                               const std::array<plat::ColorRef, 16>& custom) override;
    std::optional<AdvisoryFontChoice> choose_font(plat::Hwnd owner, const AdvisoryFontChoice& initial) override;

    void push_color(plat::ColorRef colour) { colors_.push_back(colour); }
    void push_font(const AdvisoryFontChoice& font) { fonts_.push_back(font); }
    const std::vector<ColorCall>& color_calls() const { return color_calls_; }
    const std::vector<AdvisoryFontChoice>& font_calls() const { return font_calls_; }
    void reset();

private:
    std::deque<plat::ColorRef> colors_;
    std::deque<AdvisoryFontChoice> fonts_;
    std::vector<ColorCall> color_calls_;
    std::vector<AdvisoryFontChoice> font_calls_;
};

ScriptedSampleChoosers& scripted_sample_choosers();
// Not owned; nullptr goes back to the scripted one.
void set_sample_chooser_backend(SampleChooserBackend* backend);

// What the check boxes of the Details page show (read when the sample is refreshed).
struct SampleChecks {
    bool word_numbers = true;
    bool phrase_numbers = true;
    bool show_word_shorts = false;
};

struct OptionSamples {
    AdvisoryFontChoice font;  // the font the samples show
    plat::Hwnd panel = 0;     // the sample table's panel
    std::unique_ptr<expansionTableT> table;
    std::function<void()> color_labels;  // redraw the three colour labels from the decor's sample colours
    std::function<void()> font_labels;   // redraw the three font labels from `font`
    std::function<void(int word, int phrase)> units_bars;
    std::function<SampleChecks()> check_boxes;
    bool showing_words = false;  // the sample shows the word samples
};

OptionSamples& option_samples();
void reset_option_samples();

// Registration.
void Set_Color_Sample_Labels(std::function<void()> labels);
void Set_Font_Sample_Labels(std::function<void()> labels);
void Set_Units_Scroll_Bars(std::function<void(int word, int phrase)> bars);
void Set_Sample_Check_Boxes(std::function<SampleChecks()> boxes);

// The sample table over `anchor` (a rectangle of `dialog`'s client area): a bordered panel holding an advisory
// table of six phrase samples; any earlier sample table goes.
void Create_Sample_Table(plat::Hwnd dialog, const plat::Rect& anchor);
void Fill_Sample_Phrases();
void Fill_Sample_Words();
void Refresh_Word_Sample();
void Refresh_Word_Sample_Again();
void Refresh_Phrase_Sample();
void Show_Font_Samples();
void Reload_Color_Samples();
void Reload_Font_Samples();

// Choosers.
std::optional<plat::ColorRef> Choose_Color(plat::ColorRef initial, const std::array<plat::ColorRef, 16>* custom);
void Choose_Highlight_Color();
void Choose_Advisory_Color();
void Choose_Odd_Row_Color();
void Choose_Advisory_Font();
void Default_Advisory_Font();

}  // namespace qx
