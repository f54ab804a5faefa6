// The fault-injection runs. Every run of the operation, and every next start, is a child process
// over a drive folder laid down afresh; the parent only lays files down, reads them and compares.
#include "tests/kit/walk.h"

#include "host/dos/faults.h"
#include "host/front/loop/keys.h"
#include "shell/start.h"
#include "support/dos/dos.h"
#include "tests/kit/card_set.h"
#include "tests/kit/child.h"
#include "tests/kit/host_reset.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <unistd.h>

namespace kit {
namespace {

namespace fs = std::filesystem;

// What the child of one run does to the DOS calls of the operation.
struct Plan {
    enum class Kind { None, PowerCut, Fail } kind = Kind::None;
    uint32_t call = 0;
    int16_t error = 0;
    uint16_t bytes_kept = 0;
};

// The child's side; set before the fork, so each child finds its own copy.
const WalkCase* active_case;
Plan active_plan;
int active_report = -1;

void report_line(const std::string& line) {
    child_report(active_report, line + "\n");
}

void report_unflushed() {
    for (const std::string& dos_path : host::dos::dos_unflushed_files())
        report_line("unflushed " + disk_relative(dos_path));
}

void power_cut_here() {
    report_unflushed();
    report_line("power cut");
    _exit(0);
}

void arm(const Plan& plan) {
    host::dos::faults_reset();
    if (plan.kind == Plan::Kind::PowerCut)
        host::dos::fault_power_cut_at(plan.call, power_cut_here);
    else if (plan.kind == Plan::Kind::Fail)
        host::dos::fault_fail_at(plan.call, plan.error, plan.bytes_kept);
}

void operation_body() {
    acc_init_without_day();
    if (active_case->setup)
        active_case->setup();
    arm(active_plan);
    active_case->action();
    if (active_case->claim)
        report_line("claim " + active_case->claim());
    if (active_case->finish)
        active_case->finish();
    report_line("calls " + std::to_string(host::dos::dos_call_count()));
    report_line("handles " + std::to_string(host::dos::dos_open_handles()));
    report_unflushed();
}

void reopen_body() {
    acc_init_without_day();
    active_case->reopen();
}

std::vector<Step> answer_return(const host::aes::ModalInfo& modal) {
    if (modal.kind != host::aes::ModalInfo::Kind::Alert)
        return {};
    return {key_step(KEY_RETURN)};
}

struct RunReport {
    std::vector<std::string> modals, unflushed;
    std::optional<std::string> claim;
    uint32_t calls = 0;
    int handles = 0;
    bool power_cut = false, ended = false, stuck = false;
};

RunReport parse_report(const ChildEnd& end) {
    RunReport r;
    std::istringstream in(end.report);
    for (std::string line; std::getline(in, line);) {
        auto rest = [&](const char* prefix) { return line.substr(std::string(prefix).size()); };
        if (line.starts_with("modal "))
            r.modals.push_back(rest("modal "));
        else if (line.starts_with("unflushed "))
            r.unflushed.push_back(rest("unflushed "));
        else if (line.starts_with("claim "))
            r.claim = rest("claim ");
        else if (line.starts_with("calls "))
            r.calls = static_cast<uint32_t>(std::stoul(rest("calls ")));
        else if (line.starts_with("handles "))
            r.handles = std::stoi(rest("handles "));
        r.power_cut = r.power_cut || line == "power cut";
        r.ended = r.ended || line == "end";
        r.stuck = r.stuck || line == "stuck";
    }
    r.stuck = r.stuck || !end.exited || end.status != 0 || (!r.ended && !r.power_cut);
    return r;
}

// One run of a child: the operation under a plan, or the next start, over the files given.
struct Job {
    const Files* files;
    bool next_start = false;
    Plan plan;
};

struct JobEnd {
    RunReport report;
    Files after; // the drive once the child ended
};

// The drive folders the runs use side by side, each with the folder that holds it as the DOS
// data folder.
class Sandboxes {
  public:
    Sandboxes() : temps_(child_slots()) {}
    size_t count() const { return temps_.size(); }
    const fs::path& data_dir(size_t slot) const { return temps_[slot].path(); }
    fs::path drive(size_t slot) const { return data_dir(slot) / "C"; }

  private:
    std::vector<TempDir> temps_;
};

void child_body(const WalkCase& c, const fs::path& data_dir, void (*body)(), const Answer& answer,
                int fd) {
    active_case = &c;
    active_report = fd;
    host_begin(data_dir, c.clock);
    bool ended = scripted_run(body, answer, [](const host::aes::ModalInfo& modal) {
        report_line("modal " + modal_text(modal));
    });
    report_line(ended ? "end" : "stuck");
}

std::vector<JobEnd> run_jobs(const WalkCase& c, const Sandboxes& sandboxes,
                             const std::vector<Job>& jobs) {
    std::vector<JobEnd> ends(jobs.size());
    ChildJobs children;
    children.count = jobs.size();
    children.prepare = [&](size_t job, size_t slot) {
        disk_write(sandboxes.drive(slot), *jobs[job].files);
        active_plan = jobs[job].plan;
    };
    children.body = [&](size_t job, size_t slot, int fd) {
        if (jobs[job].next_start)
            child_body(c, sandboxes.data_dir(slot), reopen_body, answer_return, fd);
        else
            child_body(c, sandboxes.data_dir(slot), operation_body, c.answer, fd);
    };
    children.done = [&](size_t job, size_t slot, const ChildEnd& end) {
        ends[job] = JobEnd{parse_report(end), disk_read(sandboxes.drive(slot))};
    };
    child_run_all(children, sandboxes.count());
    return ends;
}

std::string short_bytes(const std::string& bytes) {
    return std::to_string(bytes.size()) + " bytes #" +
           std::to_string(std::hash<std::string>{}(bytes) % 100000);
}

// What one call did on the disk, seen from the states before and after it.
std::string disk_effect(const Files& before, const Files& after) {
    std::vector<std::string> gone, made, changed;
    for (const auto& [path, bytes] : before)
        if (!after.contains(path))
            gone.push_back(path);
        else if (after.at(path) != bytes)
            changed.push_back(path);
    for (const auto& [path, bytes] : after)
        if (!before.contains(path))
            made.push_back(path);
    if (gone.size() == 1 && made.size() == 1 && changed.empty() &&
        before.at(gone[0]) == after.at(made[0]))
        return "renames " + gone[0] + " to " + made[0];
    std::string effect;
    for (const std::string& p : gone)
        effect += (effect.empty() ? "" : ", ") + ("deletes " + p);
    for (const std::string& p : made)
        effect += (effect.empty() ? "" : ", ") + ("creates " + p);
    for (const std::string& p : changed)
        effect += std::string(effect.empty() ? "" : ", ") +
                  (after.at(p).empty() ? "empties " : "writes ") + p;
    return effect.empty() ? "changes nothing on the disk" : effect;
}

// Where a finding was made: the kind of fault, the call it struck (0: none) and what that
// call does on the disk.
struct When {
    std::string fault;
    uint32_t call = 0;
    std::string effect;
};

// Findings that say the same about a run of calls are reported once, with the calls listed.
class Findings {
  public:
    void add(const When& when, const std::string& what, const std::string& detail) {
        std::string key = when.fault + "\n" + what;
        auto it = std::find_if(groups_.begin(), groups_.end(),
                               [&](const Group& g) { return g.key == key; });
        if (it == groups_.end())
            groups_.push_back({key, when, what, detail, {}});
        else
            it->calls.push_back(when.call);
    }

    std::vector<std::string> texts(const std::string& case_name) const {
        std::vector<std::string> texts;
        for (const Group& g : groups_) {
            std::string text = case_name + ": " + g.first.fault;
            if (g.first.call != 0)
                text += " call " + std::to_string(g.first.call) + " (" + g.first.effect + ")";
            if (!g.calls.empty()) {
                text += " and call";
                for (uint32_t call : g.calls)
                    text += " " + std::to_string(call);
            }
            texts.push_back(text + ": " + g.what + (g.detail.empty() ? "" : ": " + g.detail));
        }
        return texts;
    }

    bool empty() const { return groups_.empty(); }

  private:
    struct Group {
        std::string key;
        When first;
        std::string what, detail;
        std::vector<uint32_t> calls;
    };
    std::vector<Group> groups_;
};

class Walk {
  public:
    explicit Walk(const WalkCase& c) : case_(c) {}

    std::vector<std::string> run() {
        if (count() && crash_walk()) {
            check(nullptr, 0, unarmed_);
            fail_walk();
        }
        return findings_.texts(case_.name);
    }

  private:
    struct Started {
        std::vector<State> states;
        Files after;
        std::vector<std::pair<std::string, std::string>> notes; // what, detail
    };

    When at(std::string fault, uint32_t n) const {
        std::string effect = n + 1 < before_.size() ? disk_effect(before_[n], before_[n + 1]) : "";
        return When{std::move(fault), n, effect};
    }

    std::vector<JobEnd> operations(const std::vector<Plan>& plans) {
        std::vector<Job> jobs;
        for (const Plan& plan : plans)
            jobs.push_back(Job{&case_.initial, false, plan});
        return run_jobs(case_, sandboxes_, jobs);
    }

    // The next start is a function of the files alone: each distinct disk is started once.
    void start_all(const std::vector<const Files*>& disks) {
        std::vector<Job> jobs;
        for (const Files* files : disks)
            if (!started_.contains(*files) &&
                std::none_of(jobs.begin(), jobs.end(),
                             [&](const Job& j) { return *j.files == *files; }))
                jobs.push_back(Job{files, true, {}});
        std::vector<JobEnd> ends = run_jobs(case_, sandboxes_, jobs);
        for (size_t i = 0; i < jobs.size(); ++i)
            started_.emplace(*jobs[i].files, judge_start(ends[i]));
    }

    Started judge_start(const JobEnd& end) const {
        Started s;
        for (const std::string& modal : end.report.modals)
            s.notes.emplace_back("the next start shows an alert", modal);
        if (end.report.stuck)
            s.notes.emplace_back("the next start does not end", "");
        s.after = end.after;
        for (const Watched& w : case_.watched)
            s.states.push_back(w.read(s.after));
        for (const std::string& change : other_changes(s.after))
            s.notes.emplace_back(change, "");
        if (case_.check_start)
            for (const std::string& what : case_.check_start(s.after))
                s.notes.emplace_back("the next start leaves " + what, "");
        return s;
    }

    // The next start over files (started by start_all): its notes given as findings at when.
    const Started& next_start(const Files& files, const When& when) {
        const Started& s = started_.at(files);
        for (const auto& [what, detail] : s.notes)
            findings_.add(when, what, detail);
        return s;
    }

    bool owned(const std::string& path) const {
        return std::any_of(case_.watched.begin(), case_.watched.end(),
                           [&](const Watched& w) { return w.owns(path); });
    }

    std::vector<std::string> other_changes(const Files& after) const {
        std::set<std::string> paths;
        for (const Files* files : {&case_.initial, &after})
            for (const auto& entry : *files)
                paths.insert(entry.first);
        std::vector<std::string> changes;
        for (const std::string& path : paths) {
            if (owned(path))
                continue;
            auto was = case_.initial.find(path), is = after.find(path);
            if (was == case_.initial.end())
                changes.push_back(path + " appears");
            else if (is == after.end())
                changes.push_back(path + " is gone");
            else if (was->second != is->second)
                changes.push_back(path + " changes");
        }
        return changes;
    }

    // Each watched thing whole and old or new; true for each that is old while new differs.
    std::vector<bool> judge(const std::vector<State>& states, const When& when) {
        std::vector<bool> lost;
        for (size_t i = 0; i < states.size(); ++i) {
            const State& s = states[i];
            const std::string& name = case_.watched[i].name;
            if (!s.problem.empty())
                findings_.add(when, name + " is not whole", s.problem);
            else if (s.value != old_[i].value && s.value != new_[i].value)
                findings_.add(when, name + " is neither old nor new",
                              s.shown + " (old: " + old_[i].shown + "; new: " + new_[i].shown +
                                  ")");
            lost.push_back(s.problem.empty() && s.value == old_[i].value &&
                           old_[i].value != new_[i].value);
        }
        return lost;
    }

    bool count() {
        When unarmed{"unarmed run", 0, ""};
        unarmed_ = operations({Plan{}})[0];
        const JobEnd& end = unarmed_;
        if (end.report.stuck || end.report.calls == 0) {
            findings_.add(unarmed, "the operation does not end", "");
            return false;
        }
        if (end.report.handles != 0)
            findings_.add(unarmed, "handles are left open", std::to_string(end.report.handles));
        calls_ = end.report.calls;
        modals_ = end.report.modals;
        for (const Watched& w : case_.watched)
            old_.push_back(w.read(case_.initial));
        start_all({&end.after});
        new_ = next_start(end.after, unarmed).states;
        for (size_t i = 0; i < old_.size(); ++i) {
            const Watched& w = case_.watched[i];
            if (!old_[i].problem.empty() || !new_[i].problem.empty())
                findings_.add(unarmed, w.name + " is not whole before or after", "");
            if (w.expect_new && new_[i].value != *w.expect_new)
                findings_.add(unarmed, w.name + " is left as " + new_[i].shown, "");
        }
        return findings_.empty();
    }

    // The content of path as last flushed before call n: the state before the latest call up to
    // n at which no handle held unflushed writes to it.
    std::optional<std::string> flushed(const std::string& path, uint32_t n) const {
        const Files* files = &case_.initial;
        for (uint32_t m = n; m >= 1; --m)
            if (!unflushed_[m].contains(path)) {
                files = &before_[m];
                break;
            }
        auto it = files->find(path);
        return it == files->end() ? std::nullopt : std::optional<std::string>(it->second);
    }

    // The disk as a power cut before call n leaves it, and as it is when the writes not yet flushed
    // through each subset of the open files are lost; each with the files lost.
    std::vector<std::pair<Files, std::string>> disks_after_power_cut(uint32_t n) const {
        std::vector<std::string> open(unflushed_[n].begin(), unflushed_[n].end());
        std::vector<std::pair<Files, std::string>> disks;
        for (uint32_t subset = 0; subset < (1u << open.size()); ++subset) {
            Files files = before_[n];
            std::string lost;
            for (size_t i = 0; i < open.size(); ++i) {
                if (!(subset >> i & 1))
                    continue;
                lost += " " + open[i];
                if (std::optional<std::string> bytes = flushed(open[i], n))
                    files[open[i]] = *bytes;
                else
                    files.erase(open[i]);
            }
            disks.emplace_back(std::move(files), lost);
        }
        return disks;
    }

    // False when the runs do not repeat the unarmed one: nothing more can be said then.
    bool crash_walk() {
        std::vector<Plan> plans;
        for (uint32_t n = 1; n <= calls_ + 1; ++n)
            plans.push_back({Plan::Kind::PowerCut, n, 0, 0});
        std::vector<JobEnd> ends = operations(plans);
        before_.assign(calls_ + 2, {});
        unflushed_.assign(calls_ + 2, {});
        for (uint32_t n = 1; n <= calls_ + 1; ++n) {
            const JobEnd& end = ends[n - 1];
            if (n <= calls_ && !end.report.power_cut) {
                findings_.add({"power cut", n, ""}, "the call never comes in a second run", "");
                return false;
            }
            before_[n] = end.after;
            unflushed_[n] = {end.report.unflushed.begin(), end.report.unflushed.end()};
        }
        if (before_[1] != case_.initial || !unflushed_[1].empty())
            findings_.add({"setup", 0, ""}, "the disk changes before the calls under test", "");
        std::vector<std::vector<std::pair<Files, std::string>>> disks;
        std::vector<const Files*> all;
        for (uint32_t n = 1; n <= calls_ + 1; ++n)
            disks.push_back(disks_after_power_cut(n));
        for (const auto& of_call : disks)
            for (const auto& disk : of_call)
                all.push_back(&disk.first);
        start_all(all);
        for (uint32_t n = 1; n <= calls_ + 1; ++n)
            for (const auto& [files, lost] : disks[n - 1]) {
                std::string fault = n <= calls_ ? "power cut before" : "power cut after the end";
                if (!lost.empty())
                    fault += " (unflushed writes lost:" + lost + ")";
                When when = at(fault, n <= calls_ ? n : 0);
                judge(next_start(files, when).states, when);
            }
        return true;
    }

    // An alert the unarmed run does not show.
    bool user_warned(const RunReport& r) const {
        std::multiset<std::string> expected(modals_.begin(), modals_.end());
        for (const std::string& modal : r.modals) {
            auto it = expected.find(modal);
            if (it != expected.end())
                expected.erase(it);
            else if (modal.starts_with("alert:"))
                return true;
        }
        return false;
    }

    void fail_walk() {
        std::vector<Failure> failures = walk_failures();
        failures.insert(failures.end(), case_.more_failures.begin(), case_.more_failures.end());
        std::vector<Plan> plans;
        std::vector<const Failure*> faults;
        for (uint32_t n = 1; n <= calls_; ++n)
            for (const Failure& failure : failures)
                if (failure.every_call || before_[n] != before_[n + 1]) {
                    plans.push_back({Plan::Kind::Fail, n, failure.error, failure.bytes_kept});
                    faults.push_back(&failure);
                }
        std::vector<JobEnd> ends = operations(plans);
        std::vector<const Files*> all;
        for (const JobEnd& end : ends)
            all.push_back(&end.after);
        start_all(all);
        for (size_t i = 0; i < plans.size(); ++i)
            judge_failure(plans[i], *faults[i], ends[i]);
    }

    void judge_failure(const Plan& plan, const Failure& fault, const JobEnd& end) {
        When when = at(fault.name + " at", plan.call);
        const RunReport& r = end.report;
        if (r.stuck)
            findings_.add(when, "the operation does not end", "");
        else if (r.handles != 0)
            findings_.add(when, "handles are left open", std::to_string(r.handles));
        const Started& s = next_start(end.after, when);
        std::vector<bool> lost = judge(s.states, when);
        for (size_t i = 0; i < lost.size(); ++i)
            if (lost[i] && !user_warned(r))
                findings_.add(when, case_.watched[i].name + " stays old and the user is not warned",
                              "");
        // A claim of kClaimNone says the accessory holds nothing it could act on wrongly.
        if (case_.claim_of && r.claim && *r.claim != kClaimNone &&
            *r.claim != case_.claim_of(s.after))
            findings_.add(when,
                          std::string(user_warned(r) ? "" : "the user is not warned, and ") +
                              "the accessory goes on with " + *r.claim,
                          "the files hold " + case_.claim_of(s.after));
        check(&fault, plan.call, end);
    }

    // The case's own check of the unarmed run (fault null) or of a failure run.
    void check(const Failure* fault, uint32_t call, const JobEnd& end) {
        if (!case_.check)
            return;
        When when = fault ? at(fault->name + " at", call) : When{"unarmed run", 0, ""};
        WalkRun run{fault, call, before_, end.report.modals, end.report.claim, end.after};
        for (const std::string& what : case_.check(run))
            findings_.add(when, what, "");
    }

    const WalkCase& case_;
    Sandboxes sandboxes_;
    Findings findings_;
    uint32_t calls_ = 0;
    JobEnd unarmed_;
    std::vector<std::string> modals_;
    std::vector<State> old_, new_;
    std::vector<Files> before_;
    std::vector<std::set<std::string>> unflushed_;
    std::map<Files, Started> started_;
};

} // namespace

std::vector<Failure> walk_failures() {
    return {{DOS_DISK_FULL, 1, "disk full", false}, {DOS_ACCESS_DENIED, 0, "access denied", true}};
}

Watched watch_card_set(const std::string& base) {
    return Watched{"the card set " + base,
                   [base](const std::string& path) {
                       return path.size() == base.size() + 4 && path.starts_with(base + ".");
                   },
                   [base](const Files& files) {
                       CardSetRead set = card_set_read(files, base);
                       std::string shown = set.present ? card_list_text(set.cards) : "no set";
                       return State{shown, shown, set.problem};
                   }};
}

Watched watch_file(const std::string& path) {
    return Watched{path, [path](const std::string& p) { return p == path || p == path + ".TMP"; },
                   [path](const Files& files) {
                       State s;
                       auto it = files.find(path);
                       s.value = it == files.end() ? "absent" : "bytes " + it->second;
                       s.shown = it == files.end() ? "absent" : short_bytes(it->second);
                       if (files.contains(path + ".TMP"))
                           s.problem = "its temporary file is left";
                       return s;
                   }};
}

std::vector<std::string> walk_check(const WalkCase& c) {
    std::vector<std::string> findings = Walk(c).run();
    auto explains = [](const KnownFault& k, const std::string& finding) {
        return finding.starts_with(k.start) && finding.find(k.part) != std::string::npos;
    };
    std::vector<std::string> unexplained;
    for (const std::string& finding : findings) {
        bool known = std::any_of(c.known.begin(), c.known.end(),
                                 [&](const KnownFault& k) { return explains(k, finding); });
        if (known)
            std::printf("known fault: %s\n", finding.c_str());
        else
            unexplained.push_back(finding);
    }
    for (const KnownFault& k : c.known)
        if (std::none_of(findings.begin(), findings.end(),
                         [&](const std::string& f) { return explains(k, f); }))
            unexplained.push_back("no longer found: " + k.start + " ... " + k.part);
    return unexplained;
}

Files walk_files_made_by(void (*body)(), const host::dos::DosClock& clock) {
    static void (*maker)();
    maker = body;
    WalkCase c;
    c.clock = clock;
    c.action = [] { maker(); };
    Sandboxes sandboxes;
    return run_jobs(c, sandboxes, {Job{&c.initial, false, {}}})[0].after;
}

} // namespace kit
