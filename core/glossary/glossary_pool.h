#pragma once
// The open-glossary pool: the only place where glossaryT objects are made. Every user of a glossary file
// acquires it by path and releases it when done; one loaded object serves all of them.
#include "core/glossary/glossary.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qx {

constexpr int kMaxPooledGlossaries = 60;

struct Open_Glossary_Pool {
    struct Slot {
        std::unique_ptr<glossaryT> glossary;
        std::int32_t references = 0;
    };
    // Slot number n (from 1) is slots[n - 1]; the occupied slots have no gaps.
    std::vector<Slot> slots;
};

Open_Glossary_Pool& open_glossary_pool();
// Drops every pooled glossary (tests start from an empty pool).
void reset_open_glossary_pool();

// The pooled glossary of that file with one more reference, whatever kind it was loaded with; otherwise a new
// glossary loaded from the file. Nullptr, after a box, when the kind is invalid or the pool already holds
// kMaxPooledGlossaries glossaries: every caller must handle it.
glossaryT* Acquire_Glossary(const std::string& path, int kind);
// One reference fewer; the last one destroys the glossary. Nothing for nullptr or an object not pooled.
void Release_Glossary(glossaryT* glossary);

// Slot numbers from 1; -1 when absent.
int Find_Pooled_Glossary(const std::string& path);
int Find_Pooled_Object(const glossaryT* glossary);
int Pooled_Glossary_Count();
glossaryT* Pooled_Glossary(int slot);

}  // namespace qx
