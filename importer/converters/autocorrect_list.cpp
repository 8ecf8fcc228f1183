#include "importer/converters/autocorrect_list.h"

#include "importer/kernel/control_bytes.h"

namespace qx::imp {

namespace {

constexpr std::size_t kEightBitData = 19;
constexpr std::size_t kSixteenBitSearch = 16;
constexpr std::size_t kMaxName8 = 32;
constexpr std::size_t kMaxName16 = 33;
constexpr std::size_t kMaxValue16 = 1001;
constexpr unsigned char kApostropheCode = 25;

unsigned char at(std::string_view bytes, std::size_t i)
{
    return static_cast<unsigned char>(bytes[i]);
}

}  // namespace

AutoCorrectLayout AutoCorrect_Layout(std::string_view bytes)
{
    if (bytes.size() < 3)
        return AutoCorrectLayout::Unknown;
    if (at(bytes, 0) == 3 && at(bytes, 1) == 0 && at(bytes, 2) == 149)
        return AutoCorrectLayout::Eight_Bit;
    if (at(bytes, 0) == 4 && at(bytes, 1) <= 1 && at(bytes, 2) == 150)
        return AutoCorrectLayout::Sixteen_Bit;
    return AutoCorrectLayout::Unknown;
}

std::size_t AutoCorrect_Header_Size(AutoCorrectLayout layout)
{
    switch (layout) {
    case AutoCorrectLayout::Unknown:
        break;
    case AutoCorrectLayout::Eight_Bit:
        return kEightBitData;
    case AutoCorrectLayout::Sixteen_Bit:
        return kSixteenBitSearch;
    }
    return 0;
}

AutoCorrectReader::AutoCorrectReader(std::string_view bytes) : bytes_(bytes), layout_(AutoCorrect_Layout(bytes))
{
    switch (layout_) {
    case AutoCorrectLayout::Unknown:
        end_ = AutoCorrectEnd::Rule_Broken;
        break;
    case AutoCorrectLayout::Eight_Bit:
        at_ = kEightBitData;
        break;
    case AutoCorrectLayout::Sixteen_Bit: {
        // The header's length is not recorded: the strings begin after its zero character.
        at_ = bytes_.size() & ~std::size_t{1};
        for (std::size_t i = kSixteenBitSearch; i + 1 < bytes_.size(); i += 2) {
            if (at(bytes_, i - 2) == 0 && at(bytes_, i) < 33) {
                at_ = i;
                break;
            }
        }
        break;
    }
    }
}

bool AutoCorrectReader::stop(AutoCorrectEnd how)
{
    end_ = how;
    return false;
}

bool AutoCorrectReader::Next(AutoCorrectEntry& entry)
{
    std::string_view name;
    std::string_view value;
    if (!Next(entry, name, value))
        return false;
    if (layout_ == AutoCorrectLayout::Eight_Bit) {
        entry.name.assign(name);
        entry.value.assign(value);
    }
    return true;
}

bool AutoCorrectReader::Next(AutoCorrectEntry& room, std::string_view& name, std::string_view& value)
{
    room.name.clear();
    room.value.clear();
    name = {};
    value = {};
    if (end_ != AutoCorrectEnd::Not_Yet)
        return false;
    if (layout_ == AutoCorrectLayout::Eight_Bit)
        return next_8bit(name, value);
    if (!next_16bit(room))
        return false;
    name = room.name;
    value = room.value;
    return true;
}

bool AutoCorrectReader::next_8bit(std::string_view& name, std::string_view& value)
{
    bool damage_noted = false;
    for (;;) {
        const std::size_t start = at_;
        if (!next_8bit_record(name, value))
            return false;
        // The lengths hold any byte, but no text holds a NUL or another control byte: such a record is damaged
        // and left out, and the reading goes on after it, where the lengths lead. Damaged records in a row are
        // one damaged place.
        if (!Holds_Control_Byte(name) && !Holds_Control_Byte(value))
            return true;
        if (!damage_noted)
            damaged_.push_back(start);
        damage_noted = true;
    }
}

bool AutoCorrectReader::next_8bit_record(std::string_view& name, std::string_view& value)
{
    const std::size_t size = bytes_.size();
    if (at_ >= size)
        return stop(AutoCorrectEnd::End_Of_Input);
    // A zero byte and a length opens each of the two fields.
    auto field = [&](std::size_t max_length, std::string_view& out) {
        if (at_ >= size)
            return stop(AutoCorrectEnd::Cut_Inside_Entry);
        if (at_ + 2 > size)
            return stop(at(bytes_, at_) != 0 ? AutoCorrectEnd::Rule_Broken : AutoCorrectEnd::Cut_Inside_Entry);
        const std::size_t length = at(bytes_, at_ + 1);
        if (at(bytes_, at_) != 0 || length == 0 || length > max_length)
            return stop(AutoCorrectEnd::Rule_Broken);
        at_ += 2;
        if (length > size - at_) {
            at_ = size;
            return stop(AutoCorrectEnd::Cut_Inside_Entry);
        }
        out = bytes_.substr(at_, length);
        at_ += length;
        return true;
    };
    return field(kMaxName8, name) && field(255, value);
}

bool AutoCorrectReader::unit(unsigned char& c) const
{
    if (at_ + 2 > bytes_.size())
        return false;
    c = at(bytes_, at_);
    return true;
}

bool AutoCorrectReader::next_16bit(AutoCorrectEntry& entry)
{
    bool damage_noted = false;
    for (;;) {
        entry.name.clear();
        entry.value.clear();
        const std::size_t start = at_;
        if (!next_16bit_record(entry))
            return false;
        // As in the 8-bit layout: a record whose texts hold a control byte is damaged and left out.
        if (!Holds_Control_Byte(entry.name) && !Holds_Control_Byte(entry.value))
            return true;
        if (!damage_noted)
            damaged_.push_back(start);
        damage_noted = true;
    }
}

bool AutoCorrectReader::next_16bit_record(AutoCorrectEntry& entry)
{
    unsigned char c = 0;
    // The list ends between two characters; a lone byte after the last one is a character cut in half, and
    // with it whatever record it began.
    auto ended = [&] {
        if (at_ == bytes_.size())
            return stop(AutoCorrectEnd::End_Of_Input);
        at_ = bytes_.size();
        return stop(AutoCorrectEnd::Cut_Inside_Entry);
    };
    // Strings that do not open with a name marker are passed over.
    for (;;) {
        if (!unit(c))
            return ended();
        at_ += 2;
        if (c >= 1 && c <= 31)
            break;
        while (c != 0) {
            if (!unit(c))
                return ended();
            at_ += 2;
        }
    }
    // A string's characters up to its terminator, at most `max_length` of them.
    auto string = [&](std::size_t max_length, std::string& out, bool apostrophes) {
        for (;;) {
            if (!unit(c)) {
                at_ = bytes_.size();
                return stop(AutoCorrectEnd::Cut_Inside_Entry);
            }
            if (c == 0) {
                at_ += 2;
                return true;
            }
            if (out.size() == max_length)
                return stop(AutoCorrectEnd::Rule_Broken);
            out += static_cast<char>(apostrophes && c == kApostropheCode ? '\'' : c);
            at_ += 2;
        }
    };
    if (!string(kMaxName16, entry.name, false))
        return false;
    if (entry.name.empty())
        return stop(AutoCorrectEnd::Rule_Broken);
    // The value's first character is a marker of its own.
    if (!unit(c)) {
        at_ = bytes_.size();
        return stop(AutoCorrectEnd::Cut_Inside_Entry);
    }
    at_ += 2;
    if (c == 0)
        return true;
    return string(kMaxValue16, entry.value, true);
}

}  // namespace qx::imp
