#pragma once
// The glossary tools' windows that the program reaches through window_services(): the glossary merge, the
// reorder dialog, the compile wizard and enrich with its form. Their F1 and Help go to the program's help-topic
// routine as it stands when they are asked.
//
// Contract: main thread; the main form fills these entries when it is created.
namespace qx {

void Fill_Glossary_Window_Services();

}  // namespace qx
