// A 64-bit FNV-1a hash over values written in a fixed byte order, so the same values give the
// same hash on every machine and in every run: the key and checksum of cached navigation meshes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace fg {

class NavHash {
public:
    NavHash& Bytes(const unsigned char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) mValue = (mValue ^ data[i]) * kPrime;
        return *this;
    }
    // An integer as its little-endian bytes; a float as its bit pattern (so -0 and 0 differ).
    template <class T>
    requires std::is_integral_v<T> || std::is_same_v<T, float> NavHash& Add(T value) {
        using Bits = std::conditional_t<std::is_same_v<T, float>, std::uint32_t, T>;
        auto bits = static_cast<std::uint64_t>(std::bit_cast<Bits>(value));
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            auto byte = static_cast<unsigned char>(bits >> (8 * i));
            Bytes(&byte, 1);
        }
        return *this;
    }
    std::uint64_t value() const { return mValue; }

private:
    static constexpr std::uint64_t kPrime = 0x100000001b3ull;
    std::uint64_t mValue = 0xcbf29ce484222325ull;
};

}  // namespace fg
