// The sync's decisions for one item, from the last sync's entry and both sides now, as a
// table; and the pairing of new items that an interrupted sync leaves the same on both sides.
#include "exchange/sync/sync_plan.h"

#include <gtest/gtest.h>

namespace exchange {
namespace {

// "same" and "changed" against the entry's hashes; "gone" is no item. Files that cannot be
// held have no local hash.
struct Case {
    const char* name;
    const char* local;  // "same", "changed", "gone"
    const char* remote; // "same", "changed", "changed-to-ours", "unholdable", "gone"
    SyncAction want;
};

const Case kCases[] = {
    {"nothing changed", "same", "same", SyncAction::InStep},
    {"ours changed", "changed", "same", SyncAction::ToRemote},
    {"theirs changed", "same", "changed", SyncAction::ToLocal},
    {"both changed alike", "changed", "changed-to-ours", SyncAction::InStep},
    {"both changed", "changed", "changed", SyncAction::BothChanged},
    {"theirs changed into what we cannot hold", "same", "unholdable", SyncAction::CannotHold},
    {"deleted here", "gone", "same", SyncAction::DeleteRemote},
    {"deleted there", "same", "gone", SyncAction::DeleteLocal},
    {"deleted here, changed there", "gone", "changed", SyncAction::LocalDeleted},
    {"deleted there, changed here", "changed", "gone", SyncAction::RemoteDeleted},
    {"deleted on both sides", "gone", "gone", SyncAction::Forget},
};

TEST(SyncPlan, EachItemOfTheLastSyncGetsItsDecision) {
    for (const Case& c : kCases) {
        std::vector<SyncEntry> state{{"7", "a.vcf", "a", "L", "R"}};
        std::vector<LocalItem> local;
        std::vector<RemoteItem> remote;
        std::string ours = std::string(c.local) == "changed" ? "L2" : "L";
        if (std::string(c.local) != "gone")
            local.push_back({"7", ours});
        std::string r = c.remote;
        if (r == "same")
            remote.push_back({"a.vcf", "R", "L", ""});
        else if (r == "changed")
            remote.push_back({"a.vcf", "R2", "L3", ""});
        else if (r == "changed-to-ours")
            remote.push_back({"a.vcf", "R2", ours, ""});
        else if (r == "unholdable")
            remote.push_back({"a.vcf", "R2", std::nullopt, "too long"});
        std::vector<SyncStep> steps = sync_plan(state, local, remote);
        ASSERT_EQ(steps.size(), 1u) << c.name;
        EXPECT_EQ(steps[0].action, c.want) << c.name;
        EXPECT_EQ(steps[0].entry, std::optional<size_t>(0)) << c.name;
    }
}

TEST(SyncPlan, NewItemsAreCarriedAndTheSameOnBothSidesArePaired) {
    std::vector<LocalItem> local{{"1", "X"}, {"2", "Y"}, {"3", "X"}};
    std::vector<RemoteItem> remote{
        {"x.vcf", "rx", "X", ""}, {"z.vcf", "rz", "Z", ""}, {"bad.vcf", "rb", std::nullopt, "?"}};
    std::vector<SyncStep> steps = sync_plan({}, local, remote);
    auto step_of_remote = [&](size_t r) {
        for (const SyncStep& s : steps)
            if (s.remote == r)
                return s;
        return SyncStep{SyncAction::Forget, {}, {}, {}};
    };
    EXPECT_EQ(step_of_remote(0).action, SyncAction::InStep);
    EXPECT_EQ(step_of_remote(0).local, std::optional<size_t>(0));
    EXPECT_EQ(step_of_remote(1).action, SyncAction::ToLocal);
    EXPECT_EQ(step_of_remote(2).action, SyncAction::CannotHold);
    int to_remote = 0;
    for (const SyncStep& s : steps)
        to_remote += s.action == SyncAction::ToRemote;
    // One X is paired, the second X and Y go out: each card once.
    EXPECT_EQ(to_remote, 2);
    EXPECT_EQ(steps.size(), 5u);
}

} // namespace
} // namespace exchange
