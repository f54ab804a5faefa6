// The decisions of a sync. An entry of the last sync meets the item now at its place on our
// side and its file in the vdir; a side whose hash differs from the entry's has changed. What
// no entry names is new, and new items of the same content on both sides are one item.
#include "exchange/sync/sync_plan.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <unordered_map>

namespace exchange {
namespace {

// Both sides are there; which changed since the entry decides.
SyncAction both_present(const SyncEntry& e, const LocalItem& l, const RemoteItem& r) {
    bool local_changed = l.hash != e.local_hash, remote_changed = r.hash != e.remote_hash;
    if (!remote_changed)
        return local_changed ? SyncAction::ToRemote : SyncAction::InStep;
    if (!r.local_hash)
        return SyncAction::CannotHold;
    if (*r.local_hash == l.hash)
        return SyncAction::InStep;
    return local_changed ? SyncAction::BothChanged : SyncAction::ToLocal;
}

SyncAction one_gone(const SyncEntry& e, const LocalItem* l, const RemoteItem* r) {
    if (l)
        return l->hash == e.local_hash ? SyncAction::DeleteLocal : SyncAction::RemoteDeleted;
    if (r->hash == e.remote_hash)
        return SyncAction::DeleteRemote;
    return r->local_hash ? SyncAction::LocalDeleted : SyncAction::CannotHold;
}

} // namespace

std::vector<SyncStep> sync_plan(const std::vector<SyncEntry>& state,
                                const std::vector<LocalItem>& local,
                                const std::vector<RemoteItem>& remote) {
    std::unordered_map<std::string, size_t> local_at, remote_at;
    for (size_t k = 0; k < local.size(); ++k)
        local_at.emplace(local[k].key, k);
    for (size_t k = 0; k < remote.size(); ++k)
        remote_at.emplace(remote[k].file, k);
    std::vector<bool> local_named(local.size()), remote_named(remote.size());
    std::vector<SyncStep> steps;
    for (size_t e = 0; e < state.size(); ++e) {
        SyncStep step{SyncAction::Forget, e, std::nullopt, std::nullopt};
        if (auto it = local_at.find(state[e].local_key);
            it != local_at.end() && !local_named[it->second])
            step.local = it->second;
        if (auto it = remote_at.find(state[e].file);
            it != remote_at.end() && !remote_named[it->second])
            step.remote = it->second;
        const LocalItem* l = step.local ? &local[*step.local] : nullptr;
        const RemoteItem* r = step.remote ? &remote[*step.remote] : nullptr;
        if (l && r)
            step.action = both_present(state[e], *l, *r);
        else if (l || r)
            step.action = one_gone(state[e], l, r);
        if (step.local)
            local_named[*step.local] = true;
        if (step.remote)
            remote_named[*step.remote] = true;
        steps.push_back(step);
    }
    std::multimap<std::string, size_t> new_local;
    for (size_t k = 0; k < local.size(); ++k)
        if (!local_named[k])
            new_local.emplace(local[k].hash, k);
    for (size_t k = 0; k < remote.size(); ++k) {
        if (remote_named[k])
            continue;
        SyncStep step{SyncAction::ToLocal, std::nullopt, std::nullopt, k};
        if (!remote[k].local_hash) {
            step.action = SyncAction::CannotHold;
        } else if (auto it = new_local.find(*remote[k].local_hash); it != new_local.end()) {
            step.action = SyncAction::InStep;
            step.local = it->second;
            local_named[it->second] = true;
            new_local.erase(it);
        }
        steps.push_back(step);
    }
    for (size_t k = 0; k < local.size(); ++k)
        if (!local_named[k])
            steps.push_back({SyncAction::ToRemote, std::nullopt, k, std::nullopt});
    return steps;
}

std::string sync_hash(std::string_view bytes) {
    uint64_t h = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

} // namespace exchange
