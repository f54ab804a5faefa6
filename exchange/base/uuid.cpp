// SHA-1 is done here in full (FIPS 180-4): it serves only to make name-based UUIDs, where it
// is what the UUID standard names, not for any secret.
#include "exchange/base/uuid.h"

#include <array>
#include <cstdint>
#include <random>

namespace exchange {
namespace {

using Digest = std::array<uint8_t, 20>;

uint32_t rotate_left(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

void sha1_block(const uint8_t* block, std::array<uint32_t, 5>& h) {
    std::array<uint32_t, 80> w{};
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 |
               uint32_t(block[4 * i + 2]) << 8 | uint32_t(block[4 * i + 3]);
    for (int i = 16; i < 80; ++i)
        w[i] = rotate_left(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        uint32_t t = rotate_left(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotate_left(b, 30);
        b = a;
        a = t;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
}

Digest sha1(std::string_view data) {
    std::array<uint32_t, 5> h{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::string padded(data);
    uint64_t bits = uint64_t(data.size()) * 8;
    padded += '\x80';
    while (padded.size() % 64 != 56)
        padded += '\0';
    for (int i = 7; i >= 0; --i)
        padded += static_cast<char>(bits >> (8 * i));
    for (size_t at = 0; at < padded.size(); at += 64)
        sha1_block(reinterpret_cast<const uint8_t*>(padded.data() + at), h);
    Digest out{};
    for (int i = 0; i < 20; ++i)
        out[i] = static_cast<uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
    return out;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The 16 bytes of a checked UUID text.
std::array<uint8_t, 16> uuid_bytes(std::string_view text) {
    std::array<uint8_t, 16> out{};
    size_t n = 0;
    for (size_t i = 0; i + 1 < text.size() && n < 16; ++i) {
        if (text[i] == '-')
            continue;
        out[n++] = static_cast<uint8_t>(hex_value(text[i]) << 4 | hex_value(text[i + 1]));
        ++i;
    }
    return out;
}

// Version and variant set, in the 8-4-4-4-12 form.
std::string uuid_text(std::array<uint8_t, 16> b, int version) {
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | (version << 4));
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += kHex[b[i] >> 4];
        out += kHex[b[i] & 15];
    }
    return out;
}

} // namespace

std::string uuid_random() {
    std::random_device source;
    std::array<uint8_t, 16> b{};
    for (size_t i = 0; i < b.size(); i += 4) {
        uint32_t r = source();
        for (size_t k = 0; k < 4; ++k)
            b[i + k] = static_cast<uint8_t>(r >> (8 * k));
    }
    return uuid_text(b, 4);
}

std::string uuid_from_name(std::string_view namespace_uuid, std::string_view name) {
    std::array<uint8_t, 16> ns = uuid_bytes(namespace_uuid);
    std::string data(reinterpret_cast<const char*>(ns.data()), ns.size());
    data.append(name);
    Digest d = sha1(data);
    std::array<uint8_t, 16> b{};
    for (int i = 0; i < 16; ++i)
        b[i] = d[i];
    return uuid_text(b, 5);
}

std::optional<std::string> uuid_checked(std::string_view text) {
    if (text.starts_with("urn:uuid:") || text.starts_with("URN:UUID:"))
        text.remove_prefix(9);
    if (text.size() != 36)
        return std::nullopt;
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : hex_value(text[i]) < 0)
            return std::nullopt;
        out += dash ? '-'
                    : static_cast<char>(hex_value(text[i]) < 10 ? text[i]
                                                                : 'a' + hex_value(text[i]) - 10);
    }
    return out;
}

} // namespace exchange
