#pragma once
// The whole key road with the real engine: what the main window will create, made here in the same order for
// tests. Settings and glossary files on disk, the preferences read from them, the advisory tables and lists,
// the active glossaries, the output and expansion engines joined to the road, the hooks, and a simulated client
// in front and linked. Tests type as a user would and read the client's text back.
#include "engine/keys/key_road_fixture.h"

#include "core/glossary/active_glossaries.h"
#include "core/glossary/glossary_pool.h"
#include "core/preferences.h"
#include "engine/advisories/advisory_tables.h"
#include "engine/expansion/expansion_engine.h"
#include "engine/keys/input_playback.h"
#include "engine/keys/input_queue.h"
#include "engine/output/output_engine.h"
#include "engine/output/output_wiring.h"
#include "engine/expansion/resume_stack.h"
#include "platform/clipboard/clipboard.h"
#include "platform/desktop/simulated_client.h"
#include "platform/input/vk.h"
#include "platform/richtext/rtf_reader.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ExpansionRoad : public KeyRoadTest {
protected:
    using Entries = std::vector<std::pair<std::string, std::string>>;

    // A test writes its glossaries (`glossary`, or files of its own) and then calls start() with its settings.
    void TearDown() override
    {
        client_.reset();
        qx::reset_advisory_tables();
        if (libs_.handles[1])  // the pen hook goes before its library does
            libs_.penwatch.RemoveMouseHook();
        qx::reset_active_glossary_list();
        qx::reset_expansion_engine();
        qx::reset_output_engine();
        qx::reset_input_playback();
        qx::reset_input_queue();
        qx::reset_resume_stack();
        // The list above forgot its glossaries without releasing them: a long run of tests would fill the pool.
        qx::reset_open_glossary_pool();
        qx::reset_preferences();
        KeyRoadTest::TearDown();
    }

    // A glossary file in the glossary folder: [Words] lines (letter, word) and [Phrases] lines (short, long).
    std::string glossary(const std::string& file, const Entries& words, const Entries& phrases)
    {
        std::string bytes = "[Glossary " + file + "]\r\n[Words]\r\n";
        for (const auto& [s, l] : words)
            bytes += s + "\t" + l + "\r\n";
        bytes += "[Phrases]\r\n";
        for (const auto& [s, l] : phrases)
            bytes += s + "\t" + l + "\r\n";
        bytes += "[end]\r\n";
        return dir_.write("Glossary/" + file, bytes);
    }

    // The general glossary "General", current, with words of three letters and more, plus what the test adds.
    void start_with(const Entries& words, const Entries& phrases, const std::string& more_settings = "")
    {
        const std::string general = glossary("General.glo", words, phrases);
        start("[Active Glossaries]\r\nActiveGlossary0=" + general + "\r\nCurrent=General\r\n" +
              "[Advisory]\r\nGlossary Word Letters=3\r\n" + more_settings);
    }

    // The program's creation in the design's order, from the settings text on.
    void start(const std::string& settings_text)
    {
        auto& inst = qx::installation();
        inst.Main_Ini = dir_.write("Quillex.ini", settings_text);
        inst.Glossary_Folder = dir_.file("Glossary");
        inst.Data_Root = dir_.file("data");
        qx::reset_preferences();
        qx::Load_Preferences();

        plat::set_window_proc(main_, [this](plat::Hwnd, plat::MessageId m, plat::WParam w, plat::LParam l) {
            if (qx::Output_Main_Window_Message(m))
                return plat::LResult{0};
            if (m == qx::kMsgRichTextToPlain) {  // the main window's hidden rich edit
                *reinterpret_cast<std::string*>(l) = plat::rtf_to_plain_text(*reinterpret_cast<const std::string*>(w));
                return plat::LResult{0};
            }
            if (m == qx::kMsgKeywatchBlock)
                qx::On_Keywatch_Message();
            else if (m >= plat::WM_USER)
                posted_.push_back(plat::Message{main_, m, w, l});
            return plat::LResult{0};
        });
        qx::reset_engine_services();
        auto& s = qx::engine_services();
        s.main_window = main_;
        s.keywatch = &libs_.keywatch;

        qx::Create_Advisory_Tables(&libs_.penwatch);
        lower_layout_rows();
        qx::Create_Advisory_Lists();
        qx::Load_Active_Glossaries();
        qx::reset_output_engine();
        qx::Connect_Output_Engine(main_);
        qx::Connect_Expansion_Engine();
        libs_.keywatch.SetQuillexContext(main_, qx::kMsgKeywatchBlock, 0);
        ASSERT_TRUE(qx::Install_Keyboard_Hooks());

        client_ = std::make_unique<plat::SimulatedClient>();
        link_client(*client_);
        pump();
    }

    // The lower layout shows the horizontal line count of the settings in every advisory table.
    static void lower_layout_rows()
    {
        const int lines = qx::preferences().horizontal_lines;
        qx::Set_Advisory_Line_Count(lines, lines);
    }

    // Types the text key by key as a person would, each key handled before the next.
    void type(const std::string& text)
    {
        for (unsigned char c : text) {
            const int scan = plat::vk_key_scan(c);
            ASSERT_NE(scan, -1) << "no key types " << c;
            const bool shift = (scan & 0x100) != 0;
            if (shift) {
                plat::hardware::key_down(plat::kVkShift);
                pump();
            }
            plat::hardware::press(scan & 0xFF);
            pump();
            if (shift) {
                plat::hardware::key_up(plat::kVkShift);
                pump();
            }
        }
    }
    void chord(int modifier, int vk)
    {
        plat::hardware::key_down(modifier);
        pump();
        plat::hardware::press(vk);
        pump();
        plat::hardware::key_up(modifier);
        pump();
    }

    std::string client_text() const { return client_->text(); }

    struct Typed {
        const char* keys;
        const char* shows;
    };
    // Each case typed from an empty client and a fresh typing state.
    void expect_shows(const std::vector<Typed>& cases)
    {
        for (const Typed& c : cases) {
            SCOPED_TRACE(c.keys);
            client_->set_text("");
            qx::Reset_Typing_State();
            type(c.keys);
            EXPECT_EQ(client_text(), c.shows);
        }
    }

    std::unique_ptr<plat::SimulatedClient> client_;
};
