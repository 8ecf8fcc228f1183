/*
 * Builds message texts from string-table entries and caller text, cuts them to the box limits, and
 * shows them through the platform message box. Plain strings are cut by bytes. File names go
 * through plat::shown_name and are cut by characters. Every box ends in one of the two show
 * overloads, which cut the caption to 259 characters and add the modality flags to the caller's.
 */
#include "core/minidos/message_boxes.h"

#include "core/strings/string_table.h"
#include "platform/dialogs/message_box.h"
#include "platform/text/screen_text.h"

namespace qx {

namespace {

std::string resource(unsigned id, size_t limit)
{
    std::string text = res_string(id);
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

int show(std::uint32_t owner, std::string text, unsigned caption_id, unsigned flags)
{
    if (text.size() > kMessageTextLimit)
        text.resize(kMessageTextLimit);
    return plat::message_box(owner, text, resource(caption_id, kCaptionLimit), flags | kBoxModality);
}

int show(std::uint32_t owner, const plat::ScreenText& text, unsigned caption_id, unsigned flags)
{
    return plat::message_box(owner, text.prefix(kMessageTextLimit), resource(caption_id, kCaptionLimit),
                             flags | kBoxModality);
}

// The resource text and a name, cut as Res_Text_Text cuts them, counted in characters.
plat::ScreenText res_and_name(unsigned text_id, const std::string& path)
{
    const plat::ScreenText res(resource(text_id, kMessageTextLimit));
    const plat::ScreenText name = plat::shown_name(path);
    // Example: a 40-character resource text and a 1100-character name reach 1040, so the name
    // keeps 1036 - 40 = 996 characters and the whole, with "...", is 1039. When the resource text
    // alone is 1036 characters or longer, none of the name is kept.
    if (name.characters() + res.characters() < kMessageTextLimit + 1)
        return res + name;
    const std::size_t room = kMessageTextLimit - 3;
    return res + name.prefix(res.characters() < room ? room - res.characters() : 0) + "...";
}

// A name and the resource text, cut as Text_Res_Text cuts them, counted in characters.
plat::ScreenText name_and_res(const std::string& path, unsigned text_id)
{
    const plat::ScreenText res(resource(text_id, kMessageTextLimit));
    const plat::ScreenText name = plat::shown_name(path);
    if (name.characters() + res.characters() < kMessageTextLimit + 1)
        return name + res;
    // Example: a 1020-character name before a 30-character resource text gives 1050, so the name
    // keeps 1000 characters, followed by "...", CR LF and the resource text, 1035 in all.
    return name.prefix(res.characters() < 1030 ? 1030 - res.characters() : 0) + "...\r\n" + res;
}

}  // namespace

std::string Text_Res_Text(const std::string& text, unsigned text_id)
{
    std::string res = resource(text_id, kMessageTextLimit);
    if (text.size() + res.size() < kMessageTextLimit + 1)
        return text + res;
    // The same cut as name_and_res, but counted in bytes of the given text.
    size_t keep = res.size() < 1030 ? 1030 - res.size() : 0;
    return text.substr(0, keep) + "...\r\n" + res;
}

std::string Res_Text_Text(unsigned text_id, const std::string& text)
{
    std::string res = resource(text_id, kMessageTextLimit);
    if (text.size() + res.size() < kMessageTextLimit + 1)
        return res + text;
    size_t room = kMessageTextLimit - 3;
    // The same cut as res_and_name, counted in bytes.
    size_t keep = res.size() < room ? room - res.size() : 0;
    return res + text.substr(0, keep) + "...";
}

int Res_Message_Box(std::uint32_t owner, unsigned text_id, unsigned caption_id, unsigned flags)
{
    return show(owner, resource(text_id, kMessageTextLimit), caption_id, flags);
}

int Text_Res_Message_Box(std::uint32_t owner, const std::string& text, unsigned text_id, unsigned flags,
                         unsigned caption_id)
{
    return show(owner, Text_Res_Text(text, text_id), caption_id, flags);
}

int Res_Text_Message_Box(std::uint32_t owner, unsigned text_id, const std::string& text, unsigned flags,
                         unsigned caption_id)
{
    return show(owner, Res_Text_Text(text_id, text), caption_id, flags);
}

int Res_Path_Message_Box(std::uint32_t owner, unsigned text_id, const std::string& path, unsigned flags,
                         unsigned caption_id)
{
    return show(owner, res_and_name(text_id, path), caption_id, flags);
}

int Path_Res_Message_Box(std::uint32_t owner, const std::string& path, unsigned text_id, unsigned flags,
                         unsigned caption_id)
{
    return show(owner, name_and_res(path, text_id), caption_id, flags);
}

int File_Error_Box(const std::string& file_name, unsigned caption_id)
{
    // No owner window; the exclamation icon is joined to the modality flags, and the caption comes
    // from caption_id.
    return show(0, res_and_name(kStrErrorInFile, file_name), caption_id, plat::MB_ICONEXCLAMATION);
}

int Opening_File_Fails_Box(const std::string& file_name)
{
    // The string-table entry kStrOpeningFileFails serves as the caption over the usual
    // error-in-file text.
    return File_Error_Box(file_name, kStrOpeningFileFails);
}

}  // namespace qx
