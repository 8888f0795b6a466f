// The fields of voice datagrams: big-endian numbers, and texts of up to 255 bytes behind their length.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

class ByteWriter {
public:
    template <std::unsigned_integral Number>
    ByteWriter& Add(Number number) {
        for (int shift = 8 * (sizeof(Number) - 1); shift >= 0; shift -= 8) bytes += static_cast<char>(number >> shift);
        return *this;
    }

    ByteWriter& AddText(std::string_view text) {
        text = text.substr(0, UINT8_MAX);
        return Add(static_cast<uint8_t>(text.size())).AddRaw(text);
    }

    ByteWriter& AddRaw(std::string_view raw) {
        bytes += raw;
        return *this;
    }

    std::string bytes;
};

// Reading past the end gives zeros and empty texts, so a reader takes every field and then asks whether it Failed.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : rest(bytes) {}

    template <std::unsigned_integral Number>
    Number Take() {
        uint64_t number = 0;
        for (const unsigned char byte : TakeRaw(sizeof(Number))) number = number << 8 | byte;
        return static_cast<Number>(number);
    }

    std::string TakeText() { return std::string(TakeRaw(Take<uint8_t>())); }
    std::string_view TakeRest() { return TakeRaw(rest.size()); }

    std::string_view TakeRaw(size_t size) {
        failed = failed || size > rest.size();
        const std::string_view taken = rest.substr(0, size);
        rest.remove_prefix(taken.size());
        return failed ? std::string_view() : taken;
    }

    bool AtEnd() const { return rest.empty(); }
    bool Failed() const { return failed; }

private:
    std::string_view rest;
    bool failed = false;
};
