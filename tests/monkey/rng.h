#pragma once
// The one source of chance of a random session: a seeded generator, so that a seed and a session number
// make the same session again.
#include <QList>
#include <QString>
#include <cstdint>
#include <random>

namespace monkey {

class Rng {
public:
    explicit Rng(uint64_t seed) : engine_(seed) {}
    // 0 .. n-1; 0 when n <= 0.
    int below(int n) { return n <= 0 ? 0 : int(std::uniform_int_distribution<int>(0, n - 1)(engine_)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(engine_) < p; }
    template <class T>
    const T &pick(const QList<T> &from)
    {
        return from.at(below(int(from.size())));
    }
    uint64_t next() { return engine_(); }

private:
    std::mt19937_64 engine_;
};

// A session's own seed from the run's seed, the tag type and its number in the run.
uint64_t sessionSeed(uint64_t runSeed, const QString &tagType, int session);

} // namespace monkey
