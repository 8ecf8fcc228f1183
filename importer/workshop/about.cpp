/*
 * Fills the About window's caption and five lines, taking the release and build date from
 * build-time defines, and shows them through the window runner.
 */
#include "importer/workshop/about.h"

#ifndef QX_IMPORTER_RELEASE
// Without the define, the line reads just "Release ".
#define QX_IMPORTER_RELEASE ""
#endif
#ifndef QX_IMPORTER_BUILD_DATE
#define QX_IMPORTER_BUILD_DATE ""
#endif

namespace qx::imp {

ImporterAboutTexts Importer_About_Texts()
{
    ImporterAboutTexts texts;
    texts.caption = "About the Importer for Quillex  7 Pro";
    texts.lines = {"The Importer and Glossary Workshop", "Version 7", "for Quillex 7 Pro",
                   std::string("Release ") + QX_IMPORTER_RELEASE, std::string("Built ") + QX_IMPORTER_BUILD_DATE};
    return texts;
}

void Show_About()
{
    ImporterAboutTexts texts = Importer_About_Texts();
    window_runner<ImporterAboutTexts>().Show(texts);
}

}  // namespace qx::imp
