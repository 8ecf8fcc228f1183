#include "glossary_tools/documents/documents_state.h"

#include "core/strings/string_table.h"
#include "platform/dialogs/message_box.h"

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

void show_document_message(const std::string& text, int text_id, int caption_id)
{
    plat::message_box(state_instance().message_owner, text + res_string(static_cast<unsigned>(text_id)),
                      res_string(static_cast<unsigned>(caption_id)),
                      plat::MB_ICONEXCLAMATION | plat::MB_TASKMODAL | plat::MB_SETFOREGROUND);
}

unsigned char document_char_class(unsigned char c)
{
    const auto& classify = state_instance().services.char_class;
    return classify ? classify(c) : static_cast<unsigned char>(kClassOther);
}

std::unique_ptr<SourceStream> open_document_source(const ReaderVariant& variant, const std::string& path)
{
    if (variant.open_source)
        return variant.open_source(path);
    return std::make_unique<Buffered_Stream_Object>(path, kStreamOpenRead, 1024);
}

}  // namespace qx
