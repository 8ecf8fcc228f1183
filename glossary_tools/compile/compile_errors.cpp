/*
 * Routes errors of the compiler's collections and streams into the compile log and the compile
 * error set. It also holds the replaceable base collection error handler, which the compile driver
 * installs at the start and removes at the end.
 */
#include "glossary_tools/compile/compile_errors.h"

#include "core/minidos/message_boxes.h"
#include "core/strings/string_table.h"
#include "glossary_tools/compile/collections.h"
#include "glossary_tools/compile/compile_log.h"
#include "glossary_tools/compile/compile_state.h"
#include "platform/dialogs/message_box.h"

#include <string>

namespace qx {

namespace {

constexpr unsigned kStrReportError = 1964;
constexpr unsigned kStrInternalErrorCaption = 1961;
constexpr unsigned kStrStreamStatus = 363;
constexpr unsigned kStrErrorInfo = 364;
constexpr unsigned kStrFirstStatusName = 356;  // (stOK) for 0, then one per status down to -6
constexpr unsigned kStrAborted = 320;

std::function<void(int, std::int32_t)>& base_handler()
{
    // While empty, Base_Collection_Error does nothing, and the collection only refuses the
    // operation.
    static std::function<void(int, std::int32_t)> handler;
    return handler;
}

}  // namespace

void Set_Base_Collection_Error(std::function<void(int, std::int32_t)> handler)
{
    base_handler() = std::move(handler);
}

void Base_Collection_Error(int code, std::int32_t index)
{
    if (base_handler())
        base_handler()(code, index);
}

void Compile_Collection_Error(int code, std::int32_t index, unsigned name_id)
{
    // A collection that cannot grow counts as a too-large glossary and writes nothing to the log.
    if (code == -2) {
        Set_Compile_Error(kCompileTooLarge);
        return;
    }
    Log_Internal_Error(index, name_id);
    // The box has no owner window; the error is set after it returns.
    Res_Message_Box(0, kStrReportError, kStrInternalErrorCaption, plat::MB_OK | plat::MB_ICONSTOP);
    Set_Compile_Error(kCompileCancelled);
}

void Compile_Stream_Error(Buffered_Stream_Object& stream)
{
    const int status = stream.status();
    // This status returns without logging or setting an error, so an ordinary end of reading does
    // not stop the compilation.
    if (status == kStreamReadError)
        return;
    Log_Empty_Line();
    std::string name;
    // Only statuses 0 to -6 have a name: status -3 reads string kStrFirstStatusName + 3. Any other
    // status is logged with its number alone.
    if (status <= 0 && status >= -6)
        name = res_string(kStrFirstStatusName + static_cast<unsigned>(-status));
    Log_Item_Text(res_string(kStrStreamStatus) + std::to_string(status) + " " + name);
    Log_Item_Text(res_string(kStrErrorInfo) + std::to_string(stream.error_info()));
    Log_Res_Item(kStrAborted);
    Set_Compile_Error(kCompileFatal);
}

void Compile_Base_Collection_Error(int code, std::int32_t index)
{
    // The code is not used: every base error writes the entry without a collection name and stops
    // the compilation.
    Log_Internal_Error(index, 0);
    Set_Compile_Error(kCompileFatal);
}

}  // namespace qx
