#include "glossary_tools/documents/documents_state.h"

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
    state_instance() = DocumentsState{};
}

std::unique_ptr<SourceStream> open_document_source(const ReaderVariant& variant, const std::string& path)
{
    if (variant.open_source)
        return variant.open_source(path);
    return std::make_unique<Buffered_Stream_Object>(path, kStreamOpenRead, 1024);
}

}  // namespace qx
