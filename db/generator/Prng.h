#pragma once

#include <cstdint>
#include <vector>

namespace qorva::datagen {

// splitmix64: tiny, fast and identical on every platform and compiler, so
// the same seed always yields the same database. Every draw below uses only
// integer arithmetic for the same reason.
class Prng {
public:
    explicit Prng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, n); n > 0. The slight modulo bias is irrelevant here.
    std::int64_t below(std::int64_t n) { return static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(n)); }
    // Uniform in [lo, hi].
    std::int64_t range(std::int64_t lo, std::int64_t hi) { return lo + below(hi - lo + 1); }
    // True with probability percent/100.
    bool chance(int percent) { return below(100) < percent; }

    // An amount in cents between lo and hi, skewed towards lo the way
    // public spending is: many small purchases, few large ones.
    std::int64_t skewedCents(std::int64_t lo, std::int64_t hi)
    {
        const std::int64_t u = below(1000000); // u/1e6 in [0, 1)
        // (u^3) scaled: integer arithmetic keeps the value reproducible.
        const __int128 cube = static_cast<__int128>(u) * u * u;
        const __int128 span = hi - lo;
        return lo + static_cast<std::int64_t>(span * cube / (static_cast<__int128>(1000000) * 1000000 * 1000000));
    }

    template <typename T>
    const T &pick(const std::vector<T> &items) { return items[static_cast<std::size_t>(below(static_cast<std::int64_t>(items.size())))]; }

    // A child generator whose stream does not depend on how much of this
    // one is used later, so adding draws to one table leaves the others alone.
    Prng fork(std::uint64_t salt) { return Prng(next() ^ (salt * 0xD1B54A32D192ED03ull)); }

private:
    std::uint64_t state_;
};

} // namespace qorva::datagen
