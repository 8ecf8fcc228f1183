#pragma once
// Tiny documents of every format the readers take, built from the formats' descriptions, and a fixture that runs
// a reader over bytes and gives back what it wrote.
#include "support/temp_dir.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qxtest {

std::string le16(unsigned v);
std::string le24(unsigned v);
std::string le32(std::uint32_t v);
// `bytes` padded with `fill` up to `size`.
std::string pad_to(std::string bytes, std::size_t size, char fill = '\0');

// Word for DOS (first byte '1') or Write 3.1 (byte 96 not 0): text from 128, its end at offset 14.
std::string word_dos_document(const std::string& text);
std::string write_document(const std::string& text);
// Word for Windows 1 or 2: the file-information block at 0; text range at 24 and 28.
std::string winword_document(int version, const std::string& text);
// Word 97: compound-file signature, the block (mark EC A5 C1) at 512, text from 1024.
std::string winword97_document(const std::string& text);
// Works: compound-file signature, header mark FE06 at 64, text range at +34 and +38.
std::string works_document(const std::string& text);
// WordPerfect 5.1 or 6: "\xFFWPC" header, document area at 16.
std::string wordperfect_document(int version, const std::string& area);

struct ZipEntry {
    std::string name;
    std::string data;
};
// A ZIP file with deflated entries, or with `stored` entries kept as they are (method 0, as some writers keep
// them); with `descriptors` the local headers leave CRC and sizes to a data descriptor, as streaming writers do.
std::string zip_file(const std::vector<ZipEntry>& entries, bool descriptors, bool stored = false);

// Path of a file kept under tests/data/documents.
std::string data_document(const std::string& name);

// Runs `reader(source, target)` over `bytes` in a scratch folder.
struct ReaderRun {
    bool result = false;
    std::optional<std::string> text;  // the target, when one was written
};
using ReaderFn = std::function<bool(const std::string& source, const std::string& target)>;
// A reader routine with its default variant, as a ReaderFn.
#define QX_READER(fn) [](const std::string& s_, const std::string& t_) { return fn(s_, t_); }
ReaderRun run_reader(const ReaderFn& reader, const std::string& bytes, const std::string& source_name = "doc.bin");

// Installs the services the readers are handed at start; resets module state and recorded boxes.
void install_reader_services();

// One document and the text its reader must write; expect_texts checks a table of them.
struct ReaderCase {
    const char* name;
    std::string document;
    std::string text;
};
void expect_texts(const ReaderFn& reader, const std::vector<ReaderCase>& cases);

}  // namespace qxtest
