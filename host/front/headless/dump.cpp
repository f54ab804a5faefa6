// Building the dump from the host modules' own descriptions of what they show.
#include "host/front/headless/dump.h"

#include "host/aes/menus/menus.h"
#include "host/aes/queue/modal.h"
#include "host/aes/windows/windows.h"
#include "host/dos/dos_clock.h"
#include "host/vdi/cp437.h"
#include "host/vdi/screen.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host::front {
namespace {

using host::aes::ModalInfo;
using nlohmann::json;

// Builds one JSON value out of what the menu, window, modal, clock and screen modules report at
// the moment of the call, and writes it to a file. Small converters turn rects and code page 437
// texts into JSON; the builders for the menu bar, windows, modal and text runs use them, and
// dump_json() joins the results into one object. Nothing is kept between calls, so a dump shows
// the state as it is when dump_write() runs.
json rect(const GRECT& r) {
    return json::array({r.g_x, r.g_y, r.g_w, r.g_h});
}
// Texts pass through here before they go into the JSON, because nlohmann's dump() throws on a
// string that is not valid UTF-8.
json utf8(const std::string& cp437) {
    return host::cp437::to_utf8(cp437);
}

// Read from the DOS clock itself: the accessory's DOS calls would count as calls for the
// fault injector and clear sys_error. One reading, so that date and time belong together.
json clock_text() {
    host::dos::DosDateTime t = host::dos::clock_now();
    char buf[64];
    // Zero-padded fields keep the width fixed, as in "1990-03-07T09:05:00", so clock texts with
    // four-digit years also sort by time.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buf;
}

json menu_bar() {
    host::aes::MenuBarInfo bar = host::aes::menus_info();
    // An explicit array, because a default json is null: a bar without titles comes out as [] and
    // a title without items has "items": [].
    json titles = json::array();
    for (const auto& t : bar.titles) {
        json items = json::array();
        for (const auto& i : t.items) {
            items.push_back({{"text", utf8(i.text)},
                             {"rect", rect(i.rect)},
                             {"disabled", i.disabled},
                             {"checked", i.checked}});
        }
        titles.push_back({{"text", utf8(t.text)}, {"rect", rect(t.rect)}, {"items", items}});
    }
    return {{"owner", bar.accessory ? "accessory" : "desktop"}, {"titles", titles}};
}

json windows() {
    json list = json::array();
    for (const auto& w : host::aes::windows_list()) {
        list.push_back({{"handle", w.handle},
                        {"title", utf8(w.title)},
                        {"outer", rect(w.outer)},
                        {"work", rect(w.work)}});
    }
    return list;
}

// Dialogs pass true for with_object, so that their buttons carry an object number as their fields
// do; alerts and item selectors pass false and have no "object" key.
json buttons(const ModalInfo& m, bool with_object) {
    json list = json::array();
    for (const auto& b : m.buttons) {
        json j = {{"text", utf8(b.text)}, {"rect", rect(b.rect)}, {"default", b.is_default}};
        if (with_object)
            j["object"] = b.object;
        list.push_back(j);
    }
    return list;
}

json texts(const std::vector<std::string>& cp437) {
    json list = json::array();
    for (const auto& s : cp437)
        list.push_back(utf8(s));
    return list;
}

json dialog_fields(const ModalInfo& m) {
    json list = json::array();
    for (const auto& f : m.fields) {
        list.push_back({{"object", f.object},
                        {"text", utf8(f.text)},
                        {"template", utf8(f.tmplt)},
                        {"rect", rect(f.rect)},
                        {"cursor", f.cursor}});
    }
    return list;
}

// The "kind" key tells a reader of the dump which other keys to expect, as each kind has its own
// set. With nothing open the value is JSON null, so the "modal" key is present either way.
json modal() {
    const ModalInfo& m = host::aes::modal_info();
    switch (m.kind) {
    case ModalInfo::Kind::None:
        return nullptr;
    case ModalInfo::Kind::Alert:
        return {{"kind", "alert"},
                {"icon", m.icon},
                {"lines", texts(m.lines)},
                {"buttons", buttons(m, false)}};
    case ModalInfo::Kind::Dialog:
        return {{"kind", "dialog"},
                {"rect", rect(m.rect)},
                {"fields", dialog_fields(m)},
                {"buttons", buttons(m, true)}};
    case ModalInfo::Kind::Fsel:
        return {{"kind", "fsel"},
                {"directory", utf8(m.directory)},
                {"selection", utf8(m.selection)},
                {"entries", texts(m.entries)},
                {"buttons", buttons(m, false)}};
    }
    return nullptr;
}

// Runs are listed singly, in the order the screen module gives them; joining them into lines is
// left to reading_contains().
json text_runs() {
    json list = json::array();
    for (const auto& run : host::vdi::text_runs())
        list.push_back({{"x", run.x}, {"y", run.y}, {"s", utf8(run.s)}});
    return list;
}

} // namespace

std::string dump_json() {
    json screen = {{"w", host::vdi::screen_w()},
                   {"h", host::vdi::screen_h()},
                   {"planes", host::vdi::screen_planes()}};
    // nlohmann's json keeps keys sorted, so the file reads the same from run to run.
    json dump = {{"screen", screen},     {"clock", clock_text()}, {"menu_bar", menu_bar()},
                 {"windows", windows()}, {"modal", modal()},      {"text", text_runs()}};
    return dump.dump(2) + "\n";
}

bool dump_write(const std::string& path) {
    std::string text = dump_json();
    // Binary mode keeps the line ends as "\n" on Windows too, so the bytes are the same on every
    // host.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A failed open leaves f null, and the && then skips the write. A short write counts as a
    // failure as well.
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The file is closed even after a failed write. The result of fclose matters because buffered
    // bytes may reach the disk only then, so a full disk can show up here first.
    if (f && std::fclose(f) != 0)
        ok = false;
    if (!ok)
        std::fprintf(stderr, "orva: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return ok;
}

} // namespace host::front
