// Every tile of a folder decoded as the overview decodes them (the tile decoder's
// workers, each tile kept within the overview's budget) next to a
// floor: the same tiles decoded in a plain loop split over as many threads, an SCR's
// .pal found among the names the folder's scan saw in both. Prints the
// medians of RUNS runs of each in milliseconds, then the number of tiles. With SIDE and
// COUNT, the first COUNT pictures at SIDE pixels (128 and all of them otherwise).
// Usage: overview_decode DIRECTORY THREADS [RUNS [SIDE COUNT]]
#include "app/folder_overview.h"
#include "formats/picture_formats.h"
#include "navigation/file_list.h"
#include "overview/tile_decoder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace kadromir;

namespace {

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double PlainLoop(const std::vector<std::string>& paths, const PaletteNames& palettes,
                 unsigned threads, int side) {
    const auto start = std::chrono::steady_clock::now();
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> bytes{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < paths.size();) {
                bytes += DecodeTile(paths[i], side, &palettes).Indices.size();
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    return Since(start);
}

double AsTheOverviewDoes(const std::vector<std::string>& names, const std::string& directory,
                         const PaletteNames& palettes, unsigned threads, int side) {
    std::mutex lock;
    std::condition_variable done;
    std::size_t delivered = 0;
    TileCache<Tile> kept(FolderOverview::DefaultBudgetBytes);
    const auto start = std::chrono::steady_clock::now();
    {
        TileDecoder decoder(threads,
                            [&](std::uint64_t, int index, std::shared_ptr<const Tile> tile, bool) {
                                const std::lock_guard<std::mutex> guard(lock);
                                kept.Put(names[static_cast<std::size_t>(index)], std::move(tile));
                                if (++delivered == names.size()) {
                                    done.notify_all();
                                }
                            });
        std::vector<TileDecoder::Job> jobs;
        const auto shared = std::make_shared<const PaletteNames>(palettes);
        for (std::size_t i = 0; i < names.size(); ++i) {
            jobs.push_back({static_cast<int>(i), directory + names[i], shared, nullptr});
        }
        decoder.Request(1, std::move(jobs), side);
        std::unique_lock<std::mutex> guard(lock);
        done.wait(guard, [&] { return delivered == names.size(); });
    }
    return Since(start);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: overview_decode DIRECTORY THREADS [RUNS [SIDE COUNT]]\n", stderr);
        return 2;
    }
    std::string directory = argv[1];
    if (directory.back() != '/') {
        directory += '/';
    }
    const auto threads = static_cast<unsigned>(std::atoi(argv[2]));
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    const int side = argc > 5 ? std::atoi(argv[4]) : 128;
    const auto count = argc > 5 ? static_cast<std::size_t>(std::atoll(argv[5])) : SIZE_MAX;
    const DirectoryEntries entries = ScanAndSortDirectory(directory, SplitMasks(PictureMasks()));
    std::vector<std::string> names, paths;
    for (const DirectoryEntry entry : entries) {
        if (names.size() == count) {
            break;
        }
        names.emplace_back(entry.Name);
        paths.push_back(directory + names.back());
    }
    const PaletteNames& palettes = entries.Palettes();
    PlainLoop(paths, palettes, threads, side); // the files in the page cache for both
    std::vector<double> floor, overview;
    for (int run = 0; run < runs; ++run) {
        floor.push_back(PlainLoop(paths, palettes, threads, side));
        overview.push_back(AsTheOverviewDoes(names, directory, palettes, threads, side));
    }
    std::printf("%.1f %.1f %zu\n", Median(floor), Median(overview), names.size());
    return 0;
}
