#pragma once
// The main window with every unit of the layouts at work (stations, mini and maxi windows, docking), created
// and shown as the program does it, with a main settings file of the test's own.
#include "windows/program/main_form_fixture.h"

class LayoutTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        qx::installation().Main_Ini = dir_.file("Quillex.ini");
    }

    qx::TQXMainForm& shown()
    {
        auto& form = create();
        form.Show();
        pump();
        return form;
    }
};
