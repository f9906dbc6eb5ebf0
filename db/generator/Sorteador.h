#pragma once

#include <cstdint>
#include <vector>

namespace qorva::datagen {

// splitmix64: tiny, fast and identical on every platform and compiler, so
// the same seed always yields the same database. Every draw below uses only
// integer arithmetic for the same reason.
class Sorteador {
public:
    explicit Sorteador(std::uint64_t semente) : estado_(semente) {}

    std::uint64_t proximo()
    {
        std::uint64_t z = (estado_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, n); n > 0. The slight modulo bias is irrelevant here.
    std::int64_t abaixoDe(std::int64_t n) { return static_cast<std::int64_t>(proximo() % static_cast<std::uint64_t>(n)); }
    // Uniform in [lo, hi].
    std::int64_t entre(std::int64_t minimo, std::int64_t maximo) { return minimo + abaixoDe(maximo - minimo + 1); }
    // True with probability percent/100.
    bool chance(int percentual) { return abaixoDe(100) < percentual; }

    // An amount in cents between lo and hi, skewed towards lo the way
    // public spending is: many small purchases, few large ones.
    std::int64_t centavosAssimetricos(std::int64_t minimo, std::int64_t maximo)
    {
        const std::int64_t u = abaixoDe(1000000); // u/1e6 in [0, 1)
        // (u^3) scaled: integer arithmetic keeps the value reproducible.
        const __int128 cubo = static_cast<__int128>(u) * u * u;
        const __int128 faixa = maximo - minimo;
        return minimo + static_cast<std::int64_t>(faixa * cubo / (static_cast<__int128>(1000000) * 1000000 * 1000000));
    }

    template <typename T>
    const T &escolhe(const std::vector<T> &itens) { return itens[static_cast<std::size_t>(abaixoDe(static_cast<std::int64_t>(itens.size())))]; }

    // A child generator whose stream does not depend on how much of this
    // one is used later, so adding draws to one table leaves the others alone.
    Sorteador deriva(std::uint64_t sal) { return Sorteador(proximo() ^ (sal * 0xD1B54A32D192ED03ull)); }

private:
    std::uint64_t estado_;
};

} // namespace qorva::datagen
