#pragma once
// Word templates (".dotx") written from the package format's description with libzip: the content types, the
// package relationships naming the main document, the main document's relationships naming the glossary
// document, and the glossary document with its docParts. Used by the template tests, the benchmark and the fuzz
// seeds.
#include <zip.h>

#include <string>
#include <vector>

namespace qxtest {

struct DocPartSpec {
    std::string name;
    std::string body;  // the XML inside <w:docPartBody>
    std::string gallery = "autoTxt";
};

struct TemplateSpec {
    std::vector<DocPartSpec> parts;
    bool glossary = true;                            // false: no glossary document at all
    std::string glossary_target = "glossary/document.xml";  // as the main document's relationships name it
    std::string glossary_part = "word/glossary/document.xml";  // where it is stored
    std::string glossary_xml;                        // replaces the generated glossary document when not empty
    std::string prefix = "w";                        // the WordprocessingML prefix
};

// A paragraph of runs: each run (text, bold); "\t" in a text is a tab element, "\v" a line break.
inline std::string dotx_paragraph(const std::vector<std::pair<std::string, bool>>& runs, const std::string& w = "w")
{
    std::string xml = "<" + w + ":p>";
    for (const auto& [text, bold] : runs) {
        xml += "<" + w + ":r>";
        if (bold)
            xml += "<" + w + ":rPr><" + w + ":b/></" + w + ":rPr>";
        std::string piece;
        auto flush = [&] {
            if (!piece.empty())
                xml += "<" + w + ":t xml:space=\"preserve\">" + piece + "</" + w + ":t>";
            piece.clear();
        };
        for (char c : text) {
            if (c == '\t') {
                flush();
                xml += "<" + w + ":tab/>";
            } else if (c == '\v') {
                flush();
                xml += "<" + w + ":br/>";
            } else {
                piece += c;
            }
        }
        flush();
        xml += "</" + w + ":r>";
    }
    return xml + "</" + w + ":p>";
}

inline std::string dotx_glossary_xml(const TemplateSpec& spec)
{
    const std::string& w = spec.prefix;
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<" + w +
                      ":glossaryDocument xmlns:" + w +
                      "=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><" + w + ":docParts>";
    for (const DocPartSpec& part : spec.parts) {
        xml += "<" + w + ":docPart><" + w + ":docPartPr><" + w + ":name " + w + ":val=\"" + part.name + "\"/><" + w +
               ":category><" + w + ":name " + w + ":val=\"General\"/><" + w + ":gallery " + w + ":val=\"" +
               part.gallery + "\"/></" + w + ":category></" + w + ":docPartPr><" + w + ":docPartBody>" + part.body +
               "</" + w + ":docPartBody></" + w + ":docPart>";
    }
    return xml + "</" + w + ":docParts></" + w + ":glossaryDocument>";
}

// Writes the template; false when libzip fails.
inline bool write_dotx(const std::string& path, const TemplateSpec& spec)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    std::vector<std::string> keep;  // the buffers live until the archive is closed
    keep.reserve(8);
    auto add = [&](const std::string& name, std::string data) {
        keep.push_back(std::move(data));
        zip_source_t* source = zip_source_buffer(archive, keep.back().data(), keep.back().size(), 0);
        return source && zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) >= 0;
    };
    const std::string rel_ns = "http://schemas.openxmlformats.org/package/2006/relationships";
    const std::string doc_type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    bool ok = add("[Content_Types].xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                  "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
                  "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default "
                  "Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
    ok = ok && add("_rels/.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"" + rel_ns +
                                      "\"><Relationship Id=\"rId1\" Type=\"" + doc_type +
                                      "/officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    ok = ok && add("word/document.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
                                        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                                        "<w:body><w:p/></w:body></w:document>");
    if (spec.glossary) {
        ok = ok && add("word/_rels/document.xml.rels",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"" + rel_ns +
                           "\"><Relationship Id=\"rId1\" Type=\"" + doc_type +
                           "/styles\" Target=\"styles.xml\"/><Relationship Id=\"rId9\" Type=\"" + doc_type +
                           "/glossaryDocument\" Target=\"" + spec.glossary_target + "\"/></Relationships>");
        ok = ok && add(spec.glossary_part, spec.glossary_xml.empty() ? dotx_glossary_xml(spec) : spec.glossary_xml);
    }
    if (!ok) {
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}

}  // namespace qxtest
