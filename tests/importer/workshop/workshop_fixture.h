#pragma once
// The workshop's tests: the Importer's fixture, the hand-written glossaries of tests/data/importer/workshop and
// a fresh sweep table for every test.
#include "importer/importer_fixture.h"

#include <string>

namespace qxtest {

class WorkshopTest : public ImporterTest {
protected:
    WorkshopTest();
    ~WorkshopTest() override;

    // The bytes of a file of tests/data/importer/workshop.
    static std::string data(const std::string& name);
    // Copies a data file into the scratch folder; gives its path there.
    std::string copy_of(const std::string& name, const std::string& as = "") const;
};

}  // namespace qxtest
