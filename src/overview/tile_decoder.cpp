#include "tile_decoder.h"

#include "base/system.h"

#include <algorithm>

namespace kadromir {

TileDecoder::TileDecoder(unsigned threads, Delivery deliver) : Deliver(std::move(deliver)) {
    const unsigned count =
        threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < count; ++i) {
        Workers.emplace_back([this] { Work(); });
    }
}

TileDecoder::~TileDecoder() {
    {
        const std::lock_guard<std::mutex> guard(Lock);
        Stopping = true;
        Queue.clear();
    }
    Waiting.notify_all();
    for (std::thread& worker : Workers) {
        worker.join();
    }
}

void TileDecoder::Request(std::uint64_t generation, std::vector<Job> jobs, int side,
                          std::size_t urgent) {
    {
        const std::lock_guard<std::mutex> guard(Lock);
        Generation = generation;
        Side = side;
        ++Requests;
        UrgentLeft = std::min(urgent, jobs.size());
        Queue.clear();
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            Queue.push_back({std::move(jobs[i]), i < UrgentLeft, Requests});
        }
    }
    Waiting.notify_all();
}

std::vector<int> TileDecoder::Withdraw(std::uint64_t generation) {
    std::vector<int> indices;
    const std::lock_guard<std::mutex> guard(Lock);
    if (generation == Generation) {
        for (const Queued& queued : Queue) {
            indices.push_back(queued.Work.Index);
        }
    }
    Queue.clear();
    UrgentLeft = 0;
    return indices;
}

void TileDecoder::Work() {
    // The tiles come behind the window's paints: a paint waits for no decoding.
    MakeThisThreadBackground();
    for (;;) {
        Queued job;
        std::uint64_t generation = 0;
        int side = 0;
        {
            std::unique_lock<std::mutex> guard(Lock);
            Waiting.wait(guard, [this] { return Stopping || !Queue.empty(); });
            if (Stopping) {
                return;
            }
            job = std::move(Queue.front());
            Queue.pop_front();
            generation = Generation;
            side = Side;
        }
        auto tile = std::make_shared<const Tile>(
            DecodeTile(job.Work.Path, side, job.Work.Palettes.get(), job.Work.Archive.get()));
        ++DecodedCount;
        bool lastUrgent = false;
        if (job.Urgent) {
            const std::lock_guard<std::mutex> guard(Lock);
            lastUrgent = job.Request == Requests && UrgentLeft > 0 && --UrgentLeft == 0;
        }
        Deliver(generation, job.Work.Index, std::move(tile), lastUrgent);
    }
}

} // namespace kadromir
