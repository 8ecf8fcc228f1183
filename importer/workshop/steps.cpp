/*
 * Keeps the workshop's step history in one function-local state: a Steps_Manager, made by
 * Create_Steps and destroyed by Free_Steps, holds the recorded steps and the opened glossary's
 * path parts, while StepsState also holds the current, next and view file names. A pass runs
 * Begin_Step, then Record_Step or Cancel_Step, and Finish_Step picks one of the two. Begin_Step,
 * Undo_To_Step, Reset_Steps and Free_Steps first drop a pass that neither recorded nor cancelled.
 * Each query checks for the manager and gives an empty string or 0 without it, and a step's file
 * is deleted when the step leaves the history.
 */
#include "importer/workshop/steps.h"

#include "core/install/environment.h"
#include "core/minidos/file_routines.h"
#include "importer/workshop/workshop_kit.h"

#include <algorithm>
#include <memory>

namespace qx::imp {

namespace {

// View file names, joined to the work folder by Create_Steps and deleted by Free_Steps.
constexpr const char* kOldViewName = "$OldGlossary.txt";
constexpr const char* kNewViewName = "$NewGlossary.txt";
constexpr const char* kViewName = "$ViewName.txt";
// The History grid's least row count, with the header and initial-glossary rows included.
constexpr int kHistoryRows = 20;

struct Steps_Manager {
    int current_index = 0;  // steps recorded, or one more while a pass runs
    std::vector<Step> steps;
    std::string glossary_path;
    std::string folder, name, extension;
    std::string work_folder;

    // Begin_Step sets current_index one past the recorded count, and Record_Step's push brings the
    // count up to it. Example: with 3 steps, Begin_Step sets 4, and pass_running is true until a
    // fourth step is pushed.
    bool pass_running() const { return current_index == static_cast<int>(steps.size()) + 1; }
    // The newest step's file, or the opened glossary without steps.
    std::string newest_file() const { return steps.empty() ? glossary_path : steps.back().file; }
};

// The view names are read without checking for a manager, so they are empty before Create_Steps
// and after Free_Steps.
struct StepsState {
    std::unique_ptr<Steps_Manager> manager;
    std::string current_file;
    std::string next_step_file;
    std::string old_view_file, new_view_file, view_file;
};

StepsState& state()
{
    static StepsState s;
    return s;
}

Steps_Manager* manager()
{
    return state().manager.get();
}

// The file of a pass that began and recorded nothing goes; the history is as before the pass.
void drop_running_pass(Steps_Manager& m)
{
    if (!m.pass_running())
        return;
    // next_step_file is the name Begin_Step reserved, so only the unrecorded pass's file goes.
    Erase_File(state().next_step_file);
    m.current_index = static_cast<int>(m.steps.size());
    // Both names fall back to the newest recorded file, which no pass writes.
    state().current_file = state().next_step_file = m.newest_file();
}

void free_all_steps(Steps_Manager& m)
{
    // The running pass's file is not in steps, so the loop below would miss it.
    drop_running_pass(m);
    for (const Step& step : m.steps)
        Erase_File(step.file);
    m.steps.clear();
    m.current_index = 0;
}

std::string with_separator(std::string folder)
{
    // Example: "C:\Temp" becomes "C:\Temp/"; an empty folder stays empty.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

}  // namespace

void Create_Steps()
{
    StepsState& s = state();
    // A second Create_Steps frees the first manager, with its step and view files, before the new
    // one replaces it.
    if (s.manager)
        Free_Steps();
    s.manager = std::make_unique<Steps_Manager>();
    s.manager->work_folder = with_separator(installation().Temp_Folder);
    s.current_file.clear();
    s.next_step_file.clear();
    s.old_view_file = s.manager->work_folder + kOldViewName;
    s.new_view_file = s.manager->work_folder + kNewViewName;
    s.view_file = s.manager->work_folder + kViewName;
}

void Free_Steps()
{
    StepsState& s = state();
    if (!s.manager)
        return;
    // The view files go before the state is reset, because the reset forgets their names.
    for (const std::string* view : {&s.old_view_file, &s.new_view_file, &s.view_file})
        Erase_File(*view);
    free_all_steps(*s.manager);
    // Assigning a fresh state destroys the manager, so Steps_Exist turns false.
    s = StepsState{};
}

void reset_steps_state()
{
    state() = StepsState{};
}

bool Steps_Exist()
{
    return manager() != nullptr;
}

void Reset_Steps(const std::string& path)
{
    Steps_Manager* m = manager();
    if (!m || path.empty())
        return;
    free_all_steps(*m);
    state().current_file = path;
    // glossary_path is rebuilt from the three parts; the extension runs from the last dot.
    Split_At_Last_Dot(path, m->folder, m->name, m->extension);
    m->glossary_path = m->folder + m->name + m->extension;
    state().next_step_file = m->work_folder + "$" + m->name + "_1" + m->extension;
}

bool Begin_Step()
{
    Steps_Manager* m = manager();
    // No glossary is open until Reset_Steps has set glossary_path.
    if (!m || m->glossary_path.empty())
        return false;
    drop_running_pass(*m);
    const int count = static_cast<int>(m->steps.size());
    StepsState& s = state();
    s.current_file = m->newest_file();
    // Example: with 2 steps on Med.glo, the pass reads $Med_2.glo and writes $Med_3.glo in the
    // work folder.
    s.next_step_file = m->work_folder + "$" + m->name + "_" + std::to_string(count + 1) + m->extension;
    // Whatever lies under the name is a leftover: a pass that fails must leave nothing there.
    Erase_File(s.next_step_file);
    m->current_index = count + 1;
    return true;
}

bool Record_Step(const std::string& caption)
{
    Steps_Manager* m = manager();
    if (!m || !m->pass_running())
        return false;
    // The step keeps the number Begin_Step set (count + 1). After the push the count equals
    // current_index, so the pass no longer runs.
    m->steps.push_back(Step{m->current_index, caption, state().next_step_file});
    return true;
}

void Cancel_Step()
{
    if (Steps_Manager* m = manager())
        drop_running_pass(*m);
}

bool Finish_Step(bool written, const std::string& caption)
{
    // The result is false also when a written pass cannot be recorded, because there is no manager
    // or no running pass.
    if (written)
        return Record_Step(caption);
    Cancel_Step();
    return false;
}

void Undo_To_Step(int k)
{
    Steps_Manager* m = manager();
    if (!m)
        return;
    drop_running_pass(*m);
    // Example: with 5 steps, k = 7 keeps all 5, and k = -1 removes every step and leaves the
    // opened glossary.
    k = std::clamp(k, 0, static_cast<int>(m->steps.size()));
    // Files are deleted from the newest step down.
    while (static_cast<int>(m->steps.size()) > k) {
        Erase_File(m->steps.back().file);
        m->steps.pop_back();
    }
    state().current_file = state().next_step_file = m->newest_file();
    m->current_index = static_cast<int>(m->steps.size());
}

int Step_Count()
{
    const Steps_Manager* m = manager();
    return m ? static_cast<int>(m->steps.size()) : 0;
}

int Current_Step_Number()
{
    const Steps_Manager* m = manager();
    if (!m)
        return 0;
    return m->pass_running() ? m->current_index : static_cast<int>(m->steps.size());
}

std::string Step_File(int k)
{
    const Steps_Manager* m = manager();
    // Steps are numbered from 1; the vector is indexed from 0.
    if (!m || k < 1 || k > static_cast<int>(m->steps.size()))
        return {};
    return m->steps[static_cast<std::size_t>(k - 1)].file;
}

std::string Step_Caption(int k)
{
    const Steps_Manager* m = manager();
    if (!m || k < 1 || k > static_cast<int>(m->steps.size()))
        return {};
    return m->steps[static_cast<std::size_t>(k - 1)].caption;
}

std::string Current_File()
{
    return manager() ? state().current_file : std::string();
}

std::string Next_Step_File()
{
    return manager() ? state().next_step_file : std::string();
}

std::string Glossary_Path()
{
    const Steps_Manager* m = manager();
    return m ? m->glossary_path : std::string();
}

std::string Glossary_File_Name()
{
    const Steps_Manager* m = manager();
    return m ? m->name + m->extension : std::string();
}

std::string Work_Folder()
{
    const Steps_Manager* m = manager();
    return m ? m->work_folder : std::string();
}

std::string Status_Text_For(int k)
{
    const Steps_Manager* m = manager();
    // A name with its step, the system's bytes: whoever shows it shows it as it is written.
    return m ? m->glossary_path + "(" + std::to_string(k) + ")" : std::string();
}

std::string Status_Text()
{
    return Status_Text_For(Current_Step_Number());
}

std::string Old_View_File()
{
    return state().old_view_file;
}

std::string New_View_File()
{
    return state().new_view_file;
}

std::string View_File()
{
    return state().view_file;
}

void Fill_History_Grid(HistoryGrid& grid)
{
    const Steps_Manager* m = manager();
    if (!m)
        return;
    const int count = static_cast<int>(m->steps.size());
    // Example: 25 steps give 27 rows; 3 steps give 20 rows, and the unused rows stay empty.
    grid.rows.assign(static_cast<std::size_t>(std::max(kHistoryRows, count + 2)), {});
    grid.fixed_rows = 1;
    grid.rows[0] = {"Step", "Action"};
    if (!m->glossary_path.empty())
        grid.rows[1] = {"0", "Initial Glossary"};
    for (int i = 0; i < count; ++i) {
        const Step& step = m->steps[static_cast<std::size_t>(i)];
        // Step i sits at row i + 2, under the header and initial rows, and shows its recorded
        // number.
        grid.rows[static_cast<std::size_t>(i + 2)] = {std::to_string(step.index), step.caption};
    }
    // Row count + 1 is the newest step's row, or row 1, the initial glossary, when there are no
    // steps.
    grid.selected_row = count + 1;
}

}  // namespace qx::imp
