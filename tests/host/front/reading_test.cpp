// expect-text reads as a person does: within a run, or along a line of runs.
#include "host/front/headless/reading.h"

#include <gtest/gtest.h>

namespace host::front {
namespace {

using host::vdi::TextRun;

TEST(Reading, RunsAndLines) {
    std::vector<TextRun> runs = {
        {100, 40, "Friday"}, // drawn after its label, further right
        {16, 40, "Day:"},    {16, 60, "  spaced   out  "},
        {0, 80, "ab"},       {16, 80, "cd"}, // touching runs read as one word
    };
    EXPECT_TRUE(reading_contains(runs, "Friday"));
    EXPECT_TRUE(reading_contains(runs, "Day: Friday"));
    EXPECT_TRUE(reading_contains(runs, "spaced   out")); // exact within a run
    EXPECT_TRUE(reading_contains(runs, "spaced out"));   // as read along the line
    EXPECT_TRUE(reading_contains(runs, "abcd"));
    EXPECT_FALSE(reading_contains(runs, "ab cd"));
    EXPECT_FALSE(reading_contains(runs, "Friday Day:"));
    EXPECT_FALSE(reading_contains(runs, "Day: spaced")); // different lines
}

} // namespace
} // namespace host::front
