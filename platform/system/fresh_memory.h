#pragma once
// Fresh memory that is about to be written whole (a load's blocks, a file's buffer, a grown array).
//
// The first write to each page of fresh memory stops the program for the kernel to supply the page, and on a
// virtual machine each of those stops costs many times the write itself: a 200,000-entry glossary's load touches
// some 6,000 fresh pages. Asking for the pages ahead in one call supplies them without the stops.
//
// Contract:
// - `prepare_for_writing(start, bytes)` makes the whole pages inside the range present and writable, as the
//   first writes would; the bytes are unchanged. Ranges of fewer than kPreparedMinimum bytes are left alone (the
//   call costs more than the stops it saves). Where the system cannot do it, nothing happens.
// - Only for memory the caller owns and will write: the pages stay resident until freed.
// - `release_unused(start, bytes)` hands the whole pages inside the range back to the system (the partial pages
//   at its ends stay). For memory that holds nothing the caller still needs: the range reads as zeros
//   afterwards, and a later write gets a fresh page. Where the system cannot do it, nothing happens.
#include <cstddef>

namespace plat {

constexpr size_t kPreparedMinimum = size_t{32} * 1024;

void prepare_for_writing(void* start, size_t bytes) noexcept;
void release_unused(void* start, size_t bytes) noexcept;

}  // namespace plat
