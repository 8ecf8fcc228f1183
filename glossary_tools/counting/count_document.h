#pragma once
// The document of a count, taken from the clipboard where the user or the counting command put it.
//
// Contract:
// - With the client's own RTF wanted, up to 30 attempts 200 ms apart (the layer's sleep, so tests pass at once)
//   wait for the clipboard to offer "Rich Text Format" and to open; its RTF becomes the client RTF. When all fail
//   nothing is obtained.
// - Then the document goes through the rich edit's round trip: the clipboard's RTF (else its text) as a rich
//   edit takes it in, cut at 1,000,000 characters; its plain text (paragraphs joined by CR LF) and the RTF the
//   rich edit writes for it. The clipboard is only read: it holds afterwards what it held.
// - Without a rich-edit RTF (the clipboard would not open, or held no document, or an empty one) a count cannot
//   run; the other texts may still be there.
// - The wait cursor shows while the clipboard is open.
#include "glossary_tools/counting/count_engine.h"

namespace qx {

constexpr int kClipboardAttempts = 30;
constexpr unsigned kClipboardAttemptGapMs = 200;

bool Get_Clipboard_Document(bool want_client_rtf, CountTexts& texts);

}  // namespace qx
