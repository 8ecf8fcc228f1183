#pragma once
// Ami Pro documents: text sections ("[txt]", "[edoc]") and frame data sections ("[data]") are read line by line;
// style names, tags and codes are dropped or mapped, and paragraphs end with ".", CR, LF.
#include <string>

namespace qx {

// Message and caption shown when the target cannot be created.
enum : unsigned {
    kMsgInternalCompileError = 1961,  // "Internal Error in glossary compilation"
    kCaptionAmiProFile = 43,          // "Processing an AmiPro File"
};

// True when a target was written.
bool Ami_Pro_To_Text(const std::string& source, const std::string& target);

}  // namespace qx
