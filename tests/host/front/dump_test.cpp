// The dump shows the DOS clock without making a DOS call of the accessory's.
#include "host/front/headless/dump.h"

#include "host/aes/events/gem_reset.h"
#include "host/core/baton.h"
#include "host/core/clock.h"
#include "host/dos/dos_clock.h"
#include "host/dos/faults.h"
#include "support/dos/dos.h"

#include <gtest/gtest.h>

#include <string>

namespace host::front {
namespace {

TEST(Dump, ReadsTheClockWithoutCountingADosCallOrClearingSysError) {
    host::aes::gem_reset(4);
    host::clock::use_virtual(true);
    ASSERT_TRUE(host::dos::clock_start_at({1986, 9, 1, 23, 59, 0}));
    host::clock::advance_to(61'500);
    host::dos::faults_reset();
    sys_error = 1; // a failure the accessory has yet to look at

    std::string dump = dump_json();

    EXPECT_NE(dump.find("\"clock\": \"1986-09-02T00:00:01\""), std::string::npos) << dump;
    EXPECT_EQ(sys_error, 1);
    EXPECT_EQ(host::dos::dos_call_count(), 0u);
    host::clock::use_virtual(false);
}

} // namespace
} // namespace host::front
