// A clean shell over the fakes: prepared trees, both windows closed, no menu bar, and the
// log emptied, so each test sees only its own calls.
#pragma once

#include "fakes/fakes.h"

#include "shell/opening.h"
#include "shell/start.h"
#include "windows/windows.h"

#include <gtest/gtest.h>

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::reset_all();
        fake::prepare_trees(4);
        acc_desk = fake::state.desk;
        acc_card_menu_id = 0;
        acc_office_menu_id = 1;
        fake::state.log.clear();
    }
    using Log = std::vector<std::string>;
};
