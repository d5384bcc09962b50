// RebuildFileList on directories of 1,000, 10,000 and 100,000 pictures, next to the
// floor of reading the same directory and sorting its lower-cased names; the share of
// a rebuild left on the window thread once the scan runs on a worker; and one step
// through the largest (no rescan).
#include "bench_main.h"

#include "formats/load_picture.h"
#include "navigation/file_navigator.h"
#include "picture_encoder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>
#include <utility>

namespace kadromir::bench {
namespace {

// Directories of hard links to a real picture of each format, so a step loads a real
// file; every other SCR has its .pal beside it in another letter case, and the others
// none: a step onto an SCR looks for it either way.
class Directories {
  public:
    ~Directories() {
        std::error_code ignored;
        std::filesystem::remove_all(Root, ignored);
    }
    const std::string& Get(int entries) {
        auto found = Made.find(entries);
        if (found != Made.end()) {
            return found->second;
        }
        const std::string dir = Root + std::to_string(entries) + "/";
        std::filesystem::create_directories(dir);
        const std::string first = dir + "Picture000000.spr";
        const auto write = [](const std::string& path, const std::vector<std::uint8_t>& bytes) {
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        };
        PlaneBuffer planes{};
        for (std::size_t i = 0; i < planes.size(); ++i) {
            planes[i] = static_cast<std::uint8_t>(i * 13 + i / 97);
        }
        write(first, encoder::EncodeSpr({0x07, 0x38, 0xC0}, planes));
        write(dir + "Picture000000.scr", encoder::EncodeScr(planes));
        write(dir + "Picture000000.rmb", encoder::EncodeRmb({0x07, 0x38, 0xC0}, planes));
        write(dir + "Picture000000.pal", std::vector<std::uint8_t>(16, 0x38));
        // The first file of each kind, and how many names it has; a file system allows
        // some tens of thousands of links to one file, so a fresh copy after 20,000.
        struct Kind {
            const char* Extension;
            std::string Original, Source;
            int Links = 0;
        };
        Kind kinds[] = {{".spr", first, first},
                        {".SCR", dir + "Picture000000.scr", ""},
                        {".Rmb", dir + "Picture000000.rmb", ""},
                        {".PAL", dir + "Picture000000.pal", ""}};
        for (Kind& kind : kinds) {
            kind.Source = kind.Original;
        }
        const auto add = [&dir](Kind& kind, const std::string& name) {
            if (++kind.Links % 20000 == 0) {
                std::filesystem::copy_file(kind.Original, dir + name);
                kind.Source = dir + name;
            } else {
                std::filesystem::create_hard_link(kind.Source, dir + name);
            }
        };
        for (int i = 1; i < entries; ++i) {
            char stem[64];
            // Mixed case, spread over the alphabet, as real collections are.
            std::snprintf(stem, sizeof stem, "%c%s%06d", "kPaZmQbx"[i % 8], i % 3 ? "bild" : "Scan",
                          (i * 7919) % 1000003);
            Kind& kind = kinds[i % 3];
            add(kind, std::string(stem) + kind.Extension);
            if (i % 3 == 1 && i % 2 == 1) {
                std::string upper = stem;
                std::transform(upper.begin(), upper.end(), upper.begin(),
                               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
                add(kinds[3], upper + kinds[3].Extension);
            }
        }
        return Made.emplace(entries, dir).first->second;
    }

  private:
    std::string Root =
        (std::filesystem::temp_directory_path() / ("kadromir-lists-" + std::to_string(::getpid())))
            .string() +
        "/";
    std::map<int, std::string> Made;
};

Directories& Dirs() {
    static Directories dirs;
    return dirs;
}

class Host : public NavigatorHost {
  public:
    PictureState State;
    void SetTitle(const std::string&) override {}
    void EnableStepButtons() override {}
    void DrawPicture() override {}
    PictureState* Picture() override { return &State; }
};

void Floor(benchmark::State& state) {
    const std::string& dir = Dirs().Get(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::string> names;
        DIR* stream = ::opendir(dir.c_str());
        while (const dirent* entry = ::readdir(stream)) {
            std::string name = entry->d_name;
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            names.push_back(std::move(name));
        }
        ::closedir(stream);
        std::sort(names.begin(), names.end());
        benchmark::DoNotOptimize(names.data());
    }
}

void Rebuild(benchmark::State& state) {
    const std::string& dir = Dirs().Get(static_cast<int>(state.range(0)));
    Host host;
    FileNavigator navigator(host);
    navigator.OpenFile(dir + "Picture000000.spr");
    for (auto _ : state) {
        navigator.RebuildFileList();
        benchmark::DoNotOptimize(navigator.FileList()->size());
    }
    state.counters["entries"] = static_cast<double>(navigator.EntryCount());
}

// Runs each scan at once with the clock stopped: what is timed is what the window
// thread does around a scan (taking the list in, finding the file, the title).
class UntimedScanRunner final : public ScanRunner {
  public:
    explicit UntimedScanRunner(benchmark::State& state) : State(state) {}
    void Run(Scan scan, Done done) override {
        if (!Timing) {
            done(scan());
            return;
        }
        State.PauseTiming();
        DirectoryEntries entries = scan();
        State.ResumeTiming();
        done(std::move(entries));
    }
    // Set once the timed loop begins.
    bool Timing = false;

  private:
    benchmark::State& State;
};

void RebuildOnWindowThread(benchmark::State& state) {
    const std::string& dir = Dirs().Get(static_cast<int>(state.range(0)));
    Host host;
    UntimedScanRunner runner(state);
    FileNavigator navigator(host, UtcTimeOfDayMs, &runner);
    navigator.OpenFile(dir + "Picture000000.spr");
    runner.Timing = true;
    for (auto _ : state) {
        navigator.RebuildFileList();
        benchmark::DoNotOptimize(navigator.FileList()->size());
    }
}

void Step(benchmark::State& state) {
    const std::string& dir = Dirs().Get(static_cast<int>(state.range(0)));
    Host host;
    FileNavigator navigator(host);
    navigator.OpenFile(dir + "Picture000000.spr");
    for (auto _ : state) {
        navigator.StepNext();
    }
}

BENCHMARK(Floor)
    ->Name("Floor_ReadDirAndSort")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Rebuild)
    ->Name("RebuildFileList")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RebuildOnWindowThread)
    ->Name("RebuildFileList_WindowThread")
    ->Arg(100000)
    ->Iterations(30) // each also scans, untimed, for a tenth of a second
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Step)->Name("StepNext")->Arg(100000)->Unit(benchmark::kMicrosecond);

const bool Registered = [] {
    for (const char* n : {"1000", "10000", "100000"}) {
        Ratios().push_back(
            {std::string("RebuildFileList/") + n, std::string("Floor_ReadDirAndSort/") + n, 1.5});
    }
    Ratios().push_back({"StepNext/100000", "RebuildFileList/100000", 0.01});
    Limits().push_back({"RebuildFileList_WindowThread/100000/iterations:30", 2.0});
    return true;
}();

} // namespace
} // namespace kadromir::bench
