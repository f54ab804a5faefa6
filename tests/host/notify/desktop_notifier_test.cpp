// The notifier against a real notification service: python3-dbusmock's on a private session
// bus, which notify_service_test.py starts before it runs this program. The service records
// every call, and sends the signals a person's click would make it send.
#include "host/notify/desktop_notifier.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace host::notify {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kMock = "org.freedesktop.DBus.Mock";

// The connection is opened at first use and kept until the program ends. It is null without a
// session bus, which the test checks before it calls anything.
GDBusConnection* bus() {
    static GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    return connection;
}

// The caller owns the reply and must unref it. A failed call, a reply of another type than
// reply_type or a wait beyond 5 seconds fails the test and gives nullptr.
GVariant* call_mock(const char* method, GVariant* args, const char* reply_type) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus(), kService, kPath, kMock, method, args,
                                                  G_VARIANT_TYPE(reply_type),
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    EXPECT_TRUE(reply) << method << ": " << (error ? error->message : "");
    g_clear_error(&error);
    return reply;
}

// The arguments of the last call of method the service got, or nullptr.
GVariant* last_call(const char* method) {
    // The reply wraps one array, and each entry holds a number, the method's name and the list of
    // its arguments.
    GVariant* reply = call_mock("GetCalls", nullptr, "(a(tsav))");
    if (!reply)
        return nullptr;
    GVariant* calls = g_variant_get_child_value(reply, 0);
    GVariant* found = nullptr;
    // The loop goes on past a match and drops the one before, so the latest call wins. The result
    // keeps its own reference and outlives the entry and the reply.
    for (gsize i = 0; i < g_variant_n_children(calls); ++i) {
        GVariant* call = g_variant_get_child_value(calls, i);
        const char* name = nullptr;
        // With "&s" the name points into call, so it may be read only until call is unreffed
        // below.
        g_variant_get_child(call, 1, "&s", &name);
        if (std::string(name) == method) {
            if (found)
                g_variant_unref(found);
            found = g_variant_get_child_value(call, 2);
        }
        g_variant_unref(call);
    }
    g_variant_unref(calls);
    g_variant_unref(reply);
    return found;
}

// Waits a bounded time for a call of method.
GVariant* wait_for_call(const char* method) {
    // 200 rounds of 50 ms make about 10 seconds, plus the time of the calls themselves. After that
    // the caller gets nullptr and must check for it.
    for (int i = 0; i < 200; ++i) {
        if (GVariant* args = last_call(method))
            return args;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

// An argument comes boxed as a variant within the list. This unwraps it and hands the caller a
// reference to release.
GVariant* arg(GVariant* args, gsize i) {
    GVariant* boxed = g_variant_get_child_value(args, i);
    GVariant* value = g_variant_get_variant(boxed);
    g_variant_unref(boxed);
    return value;
}

TEST(DesktopNotifier, ShowsTheAlertWithItsIconAndThePersonsClickBringsTheWindow) {
    ASSERT_TRUE(bus()) << "no session bus";
    // The callback may run on another thread, hence the atomic. It is declared outside the block
    // so that it outlives the notifier that counts in it.
    std::atomic<int> activated{0};
    {
        DesktopNotifier notifier([&activated] { ++activated; });
        notifier.show({" ORVA Office:  ", " Tom & Jerry   at 9:00 "});
        GVariant* notify = wait_for_call("Notify");
        ASSERT_TRUE(notify);
        // Of Notify's arguments, counted from 0, the summary is 3, the body 4 and the hints 6.
        GVariant* summary = arg(notify, 3);
        GVariant* body = arg(notify, 4);
        EXPECT_STREQ(g_variant_get_string(summary, nullptr), "ORVA Office:");
        // The service reads markup in the body.
        EXPECT_STREQ(g_variant_get_string(body, nullptr), "Tom &amp; Jerry at 9:00");
        GVariant* hints = arg(notify, 6);
        // The lookup gives nullptr if the hint is missing or of another type. The type stands for
        // width, height, row stride, alpha flag, bits per sample, channels and the pixel bytes.
        GVariant* image = g_variant_lookup_value(hints, "image-data", G_VARIANT_TYPE("(iiibiiay)"));
        ASSERT_TRUE(image);
        int32_t width = 0;
        g_variant_get_child(image, 0, "i", &width);
        EXPECT_EQ(width, 64);
        for (GVariant* v : {summary, body, hints, image, notify})
            g_variant_unref(v);

        // Nothing is withdrawn while the notifier lives, so the CloseNotification found after the
        // block comes from its end.
        EXPECT_FALSE(last_call("CloseNotification"));
        GVariantBuilder signal_args;
        g_variant_builder_init(&signal_args, G_VARIANT_TYPE("av"));
        // A click is reported with the notification's id and the action's key. The first
        // notification has id 1, the same id the withdrawal must name below; "us" is the signature
        // of the two.
        g_variant_builder_add(&signal_args, "v", g_variant_new_uint32(1));
        g_variant_builder_add(&signal_args, "v", g_variant_new_string("default"));
        GVariant* done = call_mock(
            "EmitSignal", g_variant_new("(sssav)", kService, "ActionInvoked", "us", &signal_args),
            "()");
        if (done)
            g_variant_unref(done);
        // The signal reaches the notifier some time after EmitSignal returns, so the test waits,
        // again about 10 seconds at most.
        for (int i = 0; i < 200 && activated == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(activated, 1);
    }
    // Ending the notifier withdraws what it still shows.
    GVariant* closed = last_call("CloseNotification");
    // There is no waiting here: the call must have reached the service by the time the notifier's
    // destructor has returned.
    ASSERT_TRUE(closed);
    GVariant* id = arg(closed, 0);
    EXPECT_EQ(g_variant_get_int32(id), 1);
    g_variant_unref(id);
    g_variant_unref(closed);
}

} // namespace
} // namespace host::notify
