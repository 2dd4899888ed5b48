// The web build's standard-library fill-ins (web/compat) against the standard's behaviour, as a
// table of inputs and the results that libstdc++'s own <charconv> gives natively. Builds and
// passes with either; prints "N passed, N failed" and exits non-zero on a failure.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory_resource>
#include <string>
#include <system_error>
#include <vector>

namespace {

int passed = 0, failed = 0;

// The conditional picks which counter to increment, so each call counts exactly once. A failure is
// printed and the run goes on.
void Check(bool ok, const std::string& what) {
    ++(ok ? passed : failed);
    if (!ok) std::printf("FAILED: %s\n", what.c_str());
}

// The consumed count is compared on success and on out of range, not for invalid_argument; the
// value only on success.
struct ParseCase {
    const char* text;
    std::errc error;
    int consumed;  // characters read
    double value;  // when read
};

// Parsing stops at the longest valid prefix: "1e+" has no exponent digits, so only "1" is read,
// and "0x10" yields 0 after one character, as the general format takes no hex prefix. A leading
// plus or space is refused.
const ParseCase kParses[] = {
    {"1.5", std::errc(), 3, 1.5},
    {"-0.25e1", std::errc(), 7, -2.5},
    {".5", std::errc(), 2, 0.5},
    {"5.", std::errc(), 2, 5.0},
    {"1.5x", std::errc(), 3, 1.5},
    {"1e", std::errc(), 1, 1.0},
    {"1e+", std::errc(), 1, 1.0},
    {"2E-2", std::errc(), 4, 0.02},
    {"0x10", std::errc(), 1, 0.0},
    {"inf", std::errc(), 3, HUGE_VAL},
    {"-infinity", std::errc(), 9, -HUGE_VAL},
    {"+1", std::errc::invalid_argument, 0, 0},
    {" 1", std::errc::invalid_argument, 0, 0},
    {".", std::errc::invalid_argument, 0, 0},
    {"-", std::errc::invalid_argument, 0, 0},
    {"", std::errc::invalid_argument, 0, 0},
    {"e5", std::errc::invalid_argument, 0, 0},
    {"1e999", std::errc::result_out_of_range, 5, 0},
};

template <class T>
void CheckParses() {
    for (const ParseCase& c : kParses) {
        // A marker that no case parses to, so an untouched value can be told from a written one
        // after an error.
        T value = T(7);
        auto [end, error] = std::from_chars(c.text, c.text + std::strlen(c.text), value);
        std::string what = std::string("from_chars(\"") + c.text + "\") as " +
                           (sizeof(T) == 4 ? "float" : "double");
        Check(error == c.error, what + ": error");
        if (error == std::errc() || error == std::errc::result_out_of_range)
            Check(end - c.text == c.consumed, what + ": characters read");
        if (error == std::errc())
            Check(value == T(c.value), what + ": value");
        else
            Check(value == T(7), what + ": value left alone");
    }
    // Kept out of the table because NaN never compares equal, not even to itself.
    T nan = 0;
    const char* text = "nan";
    auto result = std::from_chars(text, text + 3, nan);
    Check(result.ec == std::errc() && std::isnan(nan), "from_chars(\"nan\")");
}

struct TextCase {
    double value;
    const char* text;
};

// Without a format, to_chars gives the shortest text that reads back as the same double, and
// prefers fixed notation on a tie. So 100000 becomes "1e+05" (5 characters against 6), 0.001 stays
// fixed (5 each way), and the 21-digit integer beats its 22-character scientific form.
const TextCase kTexts[] = {
    {0.0, "0"},
    {-0.0, "-0"},
    {5.0, "5"},
    {100.0, "100"},
    {100000.0, "1e+05"},
    {123456.0, "123456"},
    {0.1, "0.1"},
    {-2.5, "-2.5"},
    {1e-05, "1e-05"},
    {0.001, "0.001"},
    {1e20, "1e+20"},
    {1.2345678901234568e+20, "123456789012345683968"},
    {1.5e300, "1.5e+300"},
    {5e-324, "5e-324"},
    {0.30000000000000004, "0.30000000000000004"},
    {HUGE_VAL, "inf"},
};

void CheckTexts() {
    for (const TextCase& c : kTexts) {
        char text[40];
        auto [end, error] = std::to_chars(text, text + sizeof text, c.value);
        // No terminator is written, so the string is built from the returned end.
        std::string got(text, end);
        Check(error == std::errc() && got == c.text,
              std::string("to_chars: \"") + got + "\", expected \"" + c.text + "\"");
    }
    // "0.125" needs five characters, so two must give an error.
    char small[2];
    Check(std::to_chars(small, small + 2, 0.125).ec == std::errc::value_too_large,
          "to_chars into too small a buffer");
}

}  // namespace

// The pool's blocks: aligned (those of a multiple of the largest alignment), apart from each other
// (each keeps the bytes written to it while the others are written), and usable by the pmr
// containers.
void CheckPool() {
    struct Block {
        unsigned char* p;
        std::size_t bytes;
    };
    std::pmr::unsynchronized_pool_resource pool;
    std::vector<Block> blocks;
    // 800 blocks, 100 of each size, all held at once so that any overlap can show.
    for (std::size_t bytes : {1, 8, 16, 24, 100, 512, 513, 4096})
        for (int i = 0; i < 100; ++i)
            blocks.push_back({static_cast<unsigned char*>(pool.allocate(bytes)), bytes});
    bool aligned = true, apart = true;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Only sizes that are a multiple of the largest alignment are tested: where that is 16,
        // these are 16, 512 and 4096.
        if (blocks[i].bytes % alignof(std::max_align_t) == 0)
            aligned &=
                reinterpret_cast<std::uintptr_t>(blocks[i].p) % alignof(std::max_align_t) == 0;
        // Neighbouring blocks get different bytes; the pattern repeats after 256 blocks, so blocks
        // 0 and 256 both hold 0.
        std::memset(blocks[i].p, int(i & 0xff), blocks[i].bytes);
    }
    // A separate pass, since a block can be judged only after all the later ones have been
    // written.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (std::size_t b = 0; b < blocks[i].bytes; ++b) apart &= blocks[i].p[b] == (i & 0xff);
    Check(aligned, "pool: blocks are aligned");
    Check(apart, "pool: blocks do not overlap");
    // Each block goes back with the size it was requested with, as deallocate requires.
    for (std::size_t i = 0; i < blocks.size(); ++i) pool.deallocate(blocks[i].p, blocks[i].bytes);

    // Declared after the pool, so it is destroyed first and can still return its nodes. Only the
    // nodes come from the pool; std::string keeps its ordinary allocator.
    std::pmr::map<int, std::string> map{&pool};
    for (int i = 0; i < 1000; ++i) map.emplace(i, std::to_string(i));
    // Removes the even keys, which leaves 500 odd ones, 999 among them.
    for (int i = 0; i < 1000; i += 2) map.erase(i);
    Check(map.size() == 500 && map.at(999) == "999", "pool: a pmr::map on the pool");
}

int main() {
    CheckPool();
    CheckParses<float>();
    CheckParses<double>();
    CheckTexts();
    // Sign 0, biased exponent 127 and an empty fraction: 127 shifted left by 23 is 0x3f800000.
    Check(std::bit_cast<std::uint32_t>(1.0f) == 0x3f800000u, "bit_cast of 1.0f");
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed ? 1 : 0;
}
