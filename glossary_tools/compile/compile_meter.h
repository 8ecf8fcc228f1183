#pragma once
// The passes' use of the progress meter: a phase shows its numbered message, or in enrich mode the enrich look
// with a plain message; a step that the user cancelled sets error 0.
#include <cstdint>

namespace qx {

constexpr const char* kEnrichCaption = "Compiling for Enrich";
constexpr const char* kEnrichWordsMessage = "Getting Words";
constexpr const char* kEnrichPhrasesMessage = "Getting Phrases";

void Compile_Meter_Phase(std::int64_t total, unsigned message_id, const char* enrich_message);
// False (and error 0 set) when the meter was cancelled or interrupted.
bool Compile_Meter_Step(std::int64_t position);

}  // namespace qx
