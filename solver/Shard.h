#pragma once
// One slice of a run's deal numbers: shard K of N owns deal i when i mod N = K. Every deal keeps
// the seed of its number, so N shards together measure exactly the deals of one run, and a seed
// still gives one library whatever the shard count. Plain C++, shared by every command that
// splits its work (generate, autogen, certify).
#include <optional>
#include <string>
#include <string_view>

namespace solver {

struct Shard {
    int index = 0;  // K, 0 ... count - 1 (the array index of a Slurm or Kubernetes job)
    int count = 1;  // N

    bool Whole() const { return count == 1; }
    bool Owns(long long deal) const { return deal % count == index; }
    // The n-th deal number of this shard (n = 0, 1, ...).
    long long DealAt(long long n) const { return n * count + index; }
    std::string Text() const { return std::to_string(index) + "/" + std::to_string(count); }
    bool operator==(const Shard&) const = default;
};

constexpr int kMaxShards = 100000;

// Parses "K/N" (decimal, 0 <= K < N <= kMaxShards). Gives nothing and sets `error` otherwise:
// numbers out of range are refused, never wrapped.
std::optional<Shard> ParseShard(std::string_view text, std::string* error);

} // namespace solver
