#pragma once
// Lines a pass holds back and writes later as a phrase section of their own: the phrases of kept words, the
// command phrases that Phrases to Words leaves alone, the completion entries of collected words. They are written
// just before the next "[end]" or "[Include " line, and at the end of the walk whatever is still held, so a
// glossary that ends without "[end]" loses none of them.
//
// Contract:
// - `Write_Held_Before_Ends(handlers, flush)` makes slots 6 ("[end]") and 8 ("[Include ") run `flush` and then
//   copy their own line, and the end of the walk run `flush`.
// - `HeldPhrases::Write()` appends "[Phrases]" and the held lines to the sweep's output when any are held, and
//   empties the list.
#include "importer/workshop/sweep.h"

#include <string>
#include <utility>
#include <vector>

namespace qx::imp {

inline void Write_Held_Before_Ends(SweepHandlers& handlers, const SweepHandler& flush)
{
    auto flush_then_copy = [flush] {
        flush();
        Copy_Line();
    };
    handlers[kSlotEnd] = flush_then_copy;
    handlers[kSlotInclude] = flush_then_copy;
    handlers.end_of_walk = flush;
}

class HeldPhrases {
public:
    void Hold(std::string line) { lines_.push_back(std::move(line)); }
    bool Empty() const { return lines_.empty(); }
    void Write()
    {
        if (lines_.empty())
            return;
        std::vector<std::string>& out = sweep_output();
        out.emplace_back("[Phrases]");
        for (std::string& line : lines_)
            out.push_back(std::move(line));
        lines_.clear();
    }

private:
    std::vector<std::string> lines_;
};

}  // namespace qx::imp
