/*
 * Reads the AutoText entries of a Word template. Read_Template_Bytes tells an old binary template
 * from a ZIP package by the first bytes, then follows the package relationships from the package
 * to its main document (officeDocument) and on to that document's glossary part
 * (glossaryDocument). Read_Glossary_Xml parses that part with pugixml and keeps the docParts whose
 * gallery is autoTxt. BodyReader turns each body into the entry's plain value (paragraphs joined
 * by CR) and into formatted paragraphs of runs that carry bold, italic and underline. Elements and
 * attributes are matched by their local name only, so any namespace prefix is accepted.
 */
#include "importer/documents/word_template.h"

#include "glossary_tools/documents/zip_package.h"
#include "importer/documents/office_folders.h"
#include "platform/files/files.h"
#include "platform/text/codepage.h"

#include <pugixml.hpp>

#include <cstring>
#include <memory>
#include <optional>

namespace qx::imp {

namespace {

// Opening bytes that make Read_Template_Bytes answer Binary_Template.
constexpr std::string_view kCompoundMark("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
// The ZIP local file header signature; anything else that is not a binary template counts as
// damaged.
constexpr std::string_view kZipMark("PK\x03\x04", 4);
// 4 << 20 = 4194304 bytes, the cap on reading one relationships part.
constexpr std::size_t kMaxRelationshipBytes = 4u << 20;

std::string_view local_name(const char* name)
{
    // The text after the last colon: "w:p" gives "p", and "p" stays "p".
    const char* colon = std::strrchr(name, ':');
    return colon ? std::string_view(colon + 1) : std::string_view(name);
}

bool is(const pugi::xml_node& node, std::string_view name)
{
    return node.type() == pugi::node_element && local_name(node.name()) == name;
}

pugi::xml_node child(const pugi::xml_node& node, std::string_view name)
{
    // Returns a null node when nothing matches; a null node has no children, which lets callers
    // chain child(child(...)) safely through missing elements.
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (is(c, name))
            return c;
    return {};
}

const char* attribute(const pugi::xml_node& node, std::string_view name)
{
    // nullptr when the attribute is missing or the node is null.
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (local_name(a.name()) == name)
            return a.value();
    return nullptr;
}

std::string ansi(const char* utf8)
{
    // A missing value (nullptr) becomes "" before the UTF-8 to Windows-1252 conversion.
    return plat::utf8_to_cp1252(utf8 ? utf8 : "");
}

// An on/off property (w:b, w:i): on unless its value says off.
bool toggle(const pugi::xml_node& property)
{
    if (!property)
        return false;
    // No val means on; the off words compare in lower case, so w:val="False" is off.
    const char* value = attribute(property, "val");
    if (!value)
        return true;
    const std::string v = Ascii_Lower(value);
    return v != "0" && v != "false" && v != "off";
}

bool underlined(const pugi::xml_node& property)
{
    if (!property)
        return false;
    const char* value = attribute(property, "val");
    // Only "none" turns underlining off; any other kind, such as "double", counts as underlined.
    return !value || Ascii_Lower(value) != "none";
}

class BodyReader {
public:
    // Only the paragraphs are cleared; value is appended to, so the entry passed in should start
    // with an empty value, as read_doc_part's new entry does.
    explicit BodyReader(AutoTextEntry& entry) : entry_(entry) { entry_.text.paragraphs.clear(); }

    void Read(const pugi::xml_node& body)
    {
        walk(body);
        // Even an empty or missing body leaves one empty paragraph.
        if (entry_.text.paragraphs.empty())
            entry_.text.paragraphs.emplace_back();
    }

private:
    // Containers whose content is part of the text; everything else (properties, deleted text, drawings, text
    // boxes, alternate content) is not.
    static bool container(std::string_view name)
    {
        return name == "tbl" || name == "tr" || name == "tc" || name == "sdt" || name == "sdtContent" ||
               name == "customXml" || name == "ins" || name == "hyperlink" || name == "smartTag" ||
               name == "fldSimple" || name == "bdo" || name == "dir" || name == "moveTo";
    }

    void walk(const pugi::xml_node& node)
    {
        // Only paragraphs and the listed containers are entered; any other element is skipped with
        // all it holds.
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element)
                continue;
            const std::string_view name = local_name(c.name());
            if (name == "p")
                paragraph(c);
            else if (container(name))
                walk(c);
        }
    }

    void paragraph(const pugi::xml_node& p)
    {
        if (in_paragraph_) {
            // A paragraph inside a paragraph's content (a malformed body): its text joins the outer one.
            runs(p);
            return;
        }
        // A CR goes before every paragraph but the first: two paragraphs "A" and "B" give the
        // value "A\rB".
        if (!entry_.text.paragraphs.empty())
            entry_.value += '\r';
        // The paragraph is added before its runs are read, because run() appends to
        // paragraphs.back().
        entry_.text.paragraphs.emplace_back();
        in_paragraph_ = true;
        runs(p);
        in_paragraph_ = false;
    }

    void runs(const pugi::xml_node& node)
    {
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element)
                continue;
            const std::string_view name = local_name(c.name());
            if (name == "r")
                run(c);
            else if (name == "p")
                paragraph(c);
            else if (container(name))
                runs(c);
        }
    }

    void run(const pugi::xml_node& r)
    {
        plat::RichCharFormat format;
        // Without rPr the run keeps the default format.
        if (const pugi::xml_node properties = child(r, "rPr")) {
            format.bold = toggle(child(properties, "b"));
            format.italic = toggle(child(properties, "i"));
            format.underline = underlined(child(properties, "u"));
        }
        std::string text;
        for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element)
                continue;
            const std::string_view name = local_name(c.name());
            if (name == "t") {
                text += ansi(c.child_value());
            } else if (name == "tab" || name == "ptab") {
                text += '\t';
            } else if (name == "br" || name == "cr") {
                // Breaks are kept as '\v' in the run text, so the formatted text can tell them
                // from paragraph ends; the value gets a CR for them instead.
                text += '\v';
            } else if (name == "noBreakHyphen") {
                text += '-';
            }
        }
        // A run with no text adds nothing, so it cannot split two neighbouring runs that share a
        // format.
        if (text.empty())
            return;
        for (const char ch : text)
            entry_.value += ch == '\v' ? '\r' : ch;
        auto& paragraph = entry_.text.paragraphs.back();
        // Neighbouring runs with equal formats merge: bold "Hel" followed by bold "lo" make one
        // run "Hello".
        if (!paragraph.runs.empty() && paragraph.runs.back().format == format)
            paragraph.runs.back().text += text;
        else
            paragraph.runs.push_back(plat::RichRun{std::move(text), format});
    }

    AutoTextEntry& entry_;
    bool in_paragraph_ = false;
};

void read_doc_part(const pugi::xml_node& part, std::vector<AutoTextEntry>& entries)
{
    const pugi::xml_node properties = child(part, "docPartPr");
    const pugi::xml_node gallery = child(child(properties, "category"), "gallery");
    // A missing docPartPr, category or gallery gives nullptr here, so such a part is skipped.
    const char* kind = attribute(gallery, "val");
    if (!kind || std::string_view(kind) != "autoTxt")
        return;
    AutoTextEntry entry;
    // A part without a name gets the name "".
    entry.name = ansi(attribute(child(properties, "name"), "val"));
    BodyReader(entry).Read(child(part, "docPartBody"));
    entries.push_back(std::move(entry));
}

// "word/document.xml" and "glossary/document.xml" give "word/glossary/document.xml"; ".." steps up.
std::string resolve(const std::string& from_part, const std::string& target)
{
    std::string joined;
    // A leading '/' means the package root; otherwise the target is relative to the folder of
    // from_part.
    if (!target.empty() && target[0] == '/') {
        joined = target.substr(1);
    } else {
        const std::size_t slash = from_part.rfind('/');
        joined = (slash == std::string::npos ? std::string() : from_part.substr(0, slash + 1)) + target;
    }
    std::vector<std::string> segments;
    std::size_t at = 0;
    // The <= also takes the segment after the last slash; at = end + 1 then passes the size and
    // ends the loop.
    while (at <= joined.size()) {
        std::size_t end = joined.find('/', at);
        if (end == std::string::npos)
            end = joined.size();
        const std::string segment = joined.substr(at, end - at);
        // ".." at the root is dropped, and empty segments (from "//") and "." are left out:
        // "word/" + "../a//./b.xml" gives "a/b.xml".
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        at = end + 1;
    }
    std::string path;
    for (const auto& segment : segments)
        path += (path.empty() ? "" : "/") + segment;
    return path;
}

std::string relationships_of(const std::string& part)
{
    const std::size_t slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
    // "word/document.xml" gives "word/_rels/document.xml.rels", and "x" gives "_rels/x.rels".
    return folder + "_rels/" + name + ".rels";
}

// The target of the first relationship of the given type (matched by its last path segment), resolved against
// the part the relationships belong to ("" for the package); "" when there is none.
std::string related_part(const Zip_Package& package, const std::string& part, std::string_view type)
{
    // An empty part means the package's own relationships.
    const auto bytes = package.Named_Part(part.empty() ? "_rels/.rels" : relationships_of(part), kMaxRelationshipBytes);
    if (!bytes)
        return {};
    pugi::xml_document document;
    if (!document.load_buffer(bytes->data(), bytes->size()))
        return {};
    for (pugi::xml_node r = child(document, "Relationships").first_child(); r; r = r.next_sibling()) {
        if (!is(r, "Relationship"))
            continue;
        const char* kind = attribute(r, "Type");
        const char* target = attribute(r, "Target");
        const char* mode = attribute(r, "TargetMode");
        // External targets, and relationships lacking Type or Target, are passed over.
        if (!kind || !target || (mode && std::string_view(mode) == "External"))
            continue;
        const std::string_view k(kind);
        const std::size_t slash = k.rfind('/');
        // Only the last segment of the Type URI is compared, so ".../relationships/officeDocument"
        // matches "officeDocument" whatever the URI before it.
        if (slash != std::string_view::npos && k.substr(slash + 1) == type)
            return resolve(part, target);
    }
    return {};
}

}  // namespace

bool Read_Glossary_Xml(std::string_view xml, std::vector<AutoTextEntry>& entries)
{
    pugi::xml_document document;
    // parse_ws_pcdata_single keeps a text node made only of whitespace when it is its element's
    // only child, so a lone space in w:t survives.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // Only a parse failure returns false; a document without docParts is read as having no
    // entries.
    if (!document.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8))
        return false;
    // Only the docParts' own level is walked: docPart bodies hold no further docParts.
    for (pugi::xml_node parts : document.document_element().children()) {
        if (is(parts, "docParts")) {
            for (pugi::xml_node part : parts.children())
                if (is(part, "docPart"))
                    read_doc_part(part, entries);
        }
    }
    return true;
}

TemplateStatus Read_Template_Bytes(std::string_view bytes, std::vector<AutoTextEntry>& entries)
{
    entries.clear();
    // The binary template check comes first, so such a file gets its own status and not Damaged.
    if (bytes.substr(0, kCompoundMark.size()) == kCompoundMark)
        return TemplateStatus::Binary_Template;
    if (bytes.substr(0, kZipMark.size()) != kZipMark)
        return TemplateStatus::Damaged;
    const Zip_Package package(bytes);
    if (!package.Open())
        return TemplateStatus::Damaged;
    const std::string main = related_part(package, "", "officeDocument");
    if (main.empty())
        return TemplateStatus::Damaged;
    const std::string glossary = related_part(package, main, "glossaryDocument");
    // A package with no glossary part is a readable template with no entries.
    if (glossary.empty())
        return TemplateStatus::Read;
    const auto xml = package.Named_Part(glossary, kMaxPartBytes);
    if (!xml || !Read_Glossary_Xml(*xml, entries)) {
        // Cleared so that a Damaged result never comes with entries.
        entries.clear();
        return TemplateStatus::Damaged;
    }
    return TemplateStatus::Read;
}

WordTemplate Read_Word_Template(const std::string& path)
{
    WordTemplate result;
    result.path = path;
    const auto bytes = plat::read_whole_file(path);
    // A file that cannot be read returns with its path, no entries and the status left at its
    // default.
    if (!bytes)
        return result;
    result.status = Read_Template_Bytes(*bytes, result.entries);
    return result;
}

}  // namespace qx::imp
