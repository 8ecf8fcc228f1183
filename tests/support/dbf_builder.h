#pragma once
// dBASE tables written from the format's description, for the table import's tests, fuzz seeds and benchmark:
// a 32-byte header, 32-byte field descriptors ended by 0x0D, fixed-length records (a deletion flag first), the
// end-of-file byte 0x1A, and memo texts in a .dbt (dBASE III: 512-byte blocks ended by 0x1A 0x1A; dBASE IV:
// blocks of a chosen size that start with FF FF 08 00 and a length) or a .fpt (FoxPro: a big-endian block size
// and, per memo, a type and a big-endian length).
#include <cstdint>
#include <string>
#include <vector>

namespace qxtest {

class DbfBuilder {
public:
    enum class Memo { Dbase3, Dbase4, Foxpro };

    struct Field {
        std::string name;
        char type = 'C';
        int length = 10;
        int decimals = 0;
    };

    explicit DbfBuilder(Memo memo = Memo::Dbase3) : memo_(memo) {}

    DbfBuilder& field(const std::string& name, char type = 'C', int length = 10, int decimals = 0)
    {
        fields_.push_back({name, type, length, decimals});
        return *this;
    }
    // Values in field order; a memo field's value is its text.
    DbfBuilder& record(const std::vector<std::string>& values, bool deleted = false)
    {
        records_.push_back({values, deleted});
        return *this;
    }

    std::uint8_t version() const
    {
        bool memo = false;
        for (const Field& f : fields_)
            memo = memo || f.type == 'M';
        if (!memo)
            return memo_ == Memo::Foxpro ? 0x30 : 0x03;
        return memo_ == Memo::Dbase3 ? 0x83 : memo_ == Memo::Dbase4 ? 0x8B : 0xF5;
    }

    // The table's bytes; the memo file's bytes go to `memo_file` (empty without memo fields).
    std::string table(std::string* memo_file = nullptr) const
    {
        const std::size_t block = memo_ == Memo::Dbase3 ? 512 : memo_ == Memo::Dbase4 ? 256 : 64;
        std::string memo(block, '\0');
        if (memo_ == Memo::Foxpro) {
            memo[6] = static_cast<char>(block >> 8);
            memo[7] = static_cast<char>(block & 0xFF);
        } else if (memo_ == Memo::Dbase4) {
            memo[20] = static_cast<char>(block & 0xFF);
            memo[21] = static_cast<char>(block >> 8);
        }

        std::size_t record_length = 1;
        for (const Field& f : fields_)
            record_length += static_cast<std::size_t>(f.length);
        const std::size_t header_length = 32 + 32 * fields_.size() + 1;
        std::string out(32, '\0');
        out[0] = static_cast<char>(version());
        out[1] = 124;  // last update: 2024-01-31
        out[2] = 1;
        out[3] = 31;
        put32(out, 4, static_cast<std::uint32_t>(records_.size()));
        put16(out, 8, header_length);
        put16(out, 10, record_length);
        for (const Field& f : fields_) {
            std::string d(32, '\0');
            d.replace(0, std::min<std::size_t>(f.name.size(), 10), f.name.substr(0, 10));
            d[11] = f.type;
            d[16] = static_cast<char>(f.length & 0xFF);
            d[17] = static_cast<char>(f.decimals);
            out += d;
        }
        out += '\x0D';
        for (const auto& [values, deleted] : records_) {
            out += deleted ? '*' : ' ';
            for (std::size_t i = 0; i < fields_.size(); ++i) {
                const Field& f = fields_[i];
                const std::string value = i < values.size() ? values[i] : std::string();
                const auto width = static_cast<std::size_t>(f.length);
                std::string cell;
                if (f.type == 'M') {
                    cell = value.empty() ? std::string() : std::to_string(add_memo(memo, block, value));
                    cell.insert(0, width - std::min(width, cell.size()), ' ');
                } else if (f.type == 'N' || f.type == 'F') {
                    cell = value;
                    cell.insert(0, width - std::min(width, cell.size()), ' ');
                } else {
                    cell = value;
                    cell.resize(width, ' ');
                }
                cell.resize(width, ' ');
                out += cell;
            }
        }
        out += '\x1A';
        if (memo_file)
            *memo_file = memo.size() > block ? memo : std::string();
        return out;
    }

private:
    static void put16(std::string& s, std::size_t at, std::size_t v)
    {
        s[at] = static_cast<char>(v & 0xFF);
        s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    }
    static void put32(std::string& s, std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }

    std::size_t add_memo(std::string& memo, std::size_t block, const std::string& text) const
    {
        const std::size_t number = memo.size() / block;
        std::string data;
        if (memo_ == Memo::Dbase3) {
            data = text + "\x1A\x1A";
        } else if (memo_ == Memo::Dbase4) {
            data = std::string("\xFF\xFF\x08\x00", 4) + std::string(4, '\0') + text;
            put32(data, 4, static_cast<std::uint32_t>(text.size() + 8));
        } else {
            data = std::string(8, '\0');
            data[3] = 1;  // text
            for (int i = 0; i < 4; ++i)
                data[4 + static_cast<std::size_t>(i)] = static_cast<char>((text.size() >> (8 * (3 - i))) & 0xFF);
            data += text;
        }
        data.resize((data.size() + block - 1) / block * block, '\0');
        memo += data;
        if (memo_ == Memo::Dbase3 || memo_ == Memo::Dbase4)
            put32(memo, 0, static_cast<std::uint32_t>(memo.size() / block));
        return number;
    }

    struct Row {
        std::vector<std::string> values;
        bool deleted = false;
    };
    Memo memo_;
    std::vector<Field> fields_;
    std::vector<Row> records_;
};

}  // namespace qxtest
