#pragma once
// The reader of Word templates (".dotx", ".dotm"): the AutoText entries kept in a template's glossary document.
//
// Contract:
// - A template is a ZIP package. Its glossary document is found through the package relationships: the
//   officeDocument relationship of "_rels/.rels" names the main document, whose own relationships name the
//   glossaryDocument part. Part names compare without regard to case. A template without a glossary document
//   is read and has no entries.
// - An AutoText entry is a docPart whose category's gallery is "autoTxt": its Name (docPartPr's name), its
//   Value (the texts of its paragraphs joined by CR; a line break inside a paragraph is a CR too, a tab a TAB)
//   and its formatted text: one paragraph per paragraph of the body (table cells' paragraphs included), runs
//   with bold, italic and underline, tabs and line breaks. Field instructions, deleted text, drawings and text
//   boxes are not text. UTF-8 becomes Windows-1252, '?' where the code page has no character.
// - Elements and attributes are matched by their local names, whatever prefix the package gives them.
// - `Read_Template_Bytes` never fails otherwise than by its status, never throws, and reads no part beyond
//   kMaxPartBytes (a larger part makes the package damaged): a Word 97-2003 template (a compound file) is
//   Binary_Template; bytes that are no ZIP package, or a package whose glossary document is missing or is not
//   XML, are Damaged.
#include "platform/richtext/rich_text.h"

#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

constexpr std::size_t kMaxPartBytes = 64u << 20;

struct AutoTextEntry {
    std::string name;
    std::string value;
    plat::RichText text;
};

enum class TemplateStatus { Read, Binary_Template, Damaged, Unreadable };

struct WordTemplate {
    std::string path;
    TemplateStatus status = TemplateStatus::Unreadable;
    std::vector<AutoTextEntry> entries;
};

TemplateStatus Read_Template_Bytes(std::string_view bytes, std::vector<AutoTextEntry>& entries);
// Unreadable when the file cannot be read.
WordTemplate Read_Word_Template(const std::string& path);

// The AutoText entries of a glossary document's XML; false when it is not XML.
bool Read_Glossary_Xml(std::string_view xml, std::vector<AutoTextEntry>& entries);

}  // namespace qx::imp
