// The installation's id: made once per data folder, kept, and refused when its file is damaged.
#include "exchange_fixture.h"
#include "tests/kit/drive.h"

#include "exchange/cli/installation.h"

namespace {

namespace fs = std::filesystem;

TEST_F(ExchangeTest, EachDataFolderKeepsItsOwnInstallationId) {
    fs::path one = dir / "one", two = dir / "two";
    fs::create_directories(one);
    fs::create_directories(two);
    std::string first, again, other;
    ASSERT_EQ(exchange::installation_id(one, &first), "");
    ASSERT_EQ(exchange::installation_id(one, &again), "");
    ASSERT_EQ(exchange::installation_id(two, &other), "");
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_EQ(kit::host_read(one / exchange::kInstallationIdFile), first + "\n");
    // Nothing but the id file is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(one), fs::directory_iterator()), 1);

    kit::host_write(two / exchange::kInstallationIdFile, "not an id\n");
    std::string damaged;
    EXPECT_NE(exchange::installation_id(two, &damaged).find("is damaged"), std::string::npos);
    EXPECT_EQ(kit::host_read(two / exchange::kInstallationIdFile), "not an id\n");
}

} // namespace
