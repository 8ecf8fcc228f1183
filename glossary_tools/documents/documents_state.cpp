/*
 * Keeps the one DocumentsState as a function-local static, built on first use, and records a text
 * stream's failure in it as an errno value. Text_File_Created checks only the stream's status.
 * Text_File_Written closes the stream first, so failures while flushing and closing count too.
 */
#include "glossary_tools/documents/documents_state.h"

#include <cerrno>

namespace qx {

namespace {
DocumentsState& state_instance()
{
    static DocumentsState state;
    return state;
}
}  // namespace

DocumentsState& documents_state()
{
    return state_instance();
}

void reset_documents_state()
{
    // A fresh value is assigned in place, so references already taken from documents_state() stay
    // valid.
    state_instance() = DocumentsState{};
}

namespace {

bool noted(const Buffered_Stream_Object& text)
{
    if (text.status() == kStreamOk)
        return true;
    // A stream that failed without a reason of the system's failed all the same.
    documents_state().text_write_error = text.error_info() != 0 ? text.error_info() : EIO;
    return false;
}

}  // namespace

bool Text_File_Created(const Buffered_Stream_Object& text)
{
    return noted(text);
}

bool Text_File_Written(Buffered_Stream_Object& text)
{
    text.close();
    return noted(text);
}

std::unique_ptr<SourceStream> open_document_source(const ReaderVariant& variant, const std::string& path)
{
    if (variant.open_source)
        return variant.open_source(path);
    return std::make_unique<Buffered_Stream_Object>(path, kStreamOpenRead, 1024);
}

}  // namespace qx
