#pragma once

// Tiles decoded on worker threads, one a core: the ones asked for first come first, a
// new request replaces what is still waiting, and nothing waits for a file (the reads
// are bounded and never block).

#include "tile.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kadromir {

class TileDecoder {
  public:
    struct Job {
        int Index = 0;
        std::string Path;
        // The .pal names of the picture's folder, from its listing; none: it is listed.
        std::shared_ptr<const PaletteNames> Palettes;
        // The archive the picture is an entry of, where it is one.
        std::shared_ptr<const ArchiveListing> Archive;
    };
    // Runs on a worker thread with each tile decoded for `generation`; `lastUrgent` on
    // the one that finishes the urgent jobs of the latest request.
    using Delivery = std::function<void(std::uint64_t generation, int index,
                                        std::shared_ptr<const Tile> tile, bool lastUrgent)>;

    // `threads` workers (the machine's cores for 0).
    TileDecoder(unsigned threads, Delivery deliver);
    // Waits only for the tiles being decoded now; what waits is dropped.
    ~TileDecoder();
    TileDecoder(const TileDecoder&) = delete;
    TileDecoder& operator=(const TileDecoder&) = delete;

    // Decodes `jobs` in their order at `side` pixels, in place of every job still
    // waiting. The first `urgent` of them are urgent: the delivery says which one
    // finishes them.
    void Request(std::uint64_t generation, std::vector<Job> jobs, int side, std::size_t urgent = 0);
    // Takes back every job still waiting: the indices of those asked for `generation`.
    // What a worker has begun is delivered.
    std::vector<int> Withdraw(std::uint64_t generation);
    unsigned Threads() const { return static_cast<unsigned>(Workers.size()); }
    // How many tiles the workers have decoded in all.
    std::uint64_t Decoded() const { return DecodedCount.load(); }

  private:
    void Work();

    struct Queued {
        Job Work;
        bool Urgent = false;
        std::uint64_t Request = 0;
    };

    Delivery Deliver;
    std::mutex Lock;
    std::condition_variable Waiting;
    std::deque<Queued> Queue;
    std::uint64_t Generation = 0;
    // The latest request, and how many of its urgent jobs wait or are being decoded.
    std::uint64_t Requests = 0;
    std::size_t UrgentLeft = 0;
    std::atomic<std::uint64_t> DecodedCount{0};
    int Side = 0;
    bool Stopping = false;
    std::vector<std::thread> Workers;
};

} // namespace kadromir
