#pragma once
// A small binary format for the converter base: "TSTF", then entries of three zero-terminated fields (short
// form, display form, expansion).
#include "importer/converters/foreign_converter.h"

#include <array>
#include <string>
#include <vector>

namespace qxtest {

class TestConverter : public qx::imp::foreignConverterT {
public:
    TestConverter() : foreignConverterT(0) {}
    bool stall = false;  // Read_Entry consumes nothing

    std::string Kind_Name() const override { return "Test"; }
    bool Check_Header() override { return stream.Bytes().substr(0, 4) == "TSTF"; }
    void Skip_Header() override { stream.Seek_To(4); }
    bool Read_Entry() override
    {
        if (stall)
            return false;
        const bool whole = field(fields_[0]) && field(fields_[1]) && field(fields_[2]);
        raw_short_form = fields_[0];
        raw_display_form = fields_[1];
        raw_expansion = fields_[2];
        return whole;
    }

    // The bytes of a source holding these entries.
    static std::string source(const std::vector<std::array<std::string, 3>>& entries)
    {
        std::string bytes = "TSTF";
        for (const auto& e : entries)
            for (const auto& f : e)
                bytes += f + '\0';
        return bytes;
    }

private:
    // The fields of the entry being read (the raw fields are views of them).
    std::array<std::string, 3> fields_;
    bool field(std::string& out)
    {
        out.clear();
        unsigned char c = 0;
        while (stream.Read_Byte(c)) {
            if (c == 0)
                return true;
            out += static_cast<char>(c);
        }
        return false;
    }
};

}  // namespace qxtest
