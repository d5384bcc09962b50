// kadromir-convert: runs pictures through the viewer's own load path and writes PNGs,
// and takes PNGs (or pictures) back into the three formats. No Qt: it runs where only
// libspng is installed, and a thumbnail costs a few milliseconds.
#include "archive/listed_picture.h"
#include "archive_inputs.h"
#include "base/file_system.h"
#include "base/file_writer.h"
#include "base/path_rules.h"
#include "base/system.h"
#include "base/version.h"
#include "formats/load_picture.h"
#include "formats/picture_writers.h"
#include "formats/scr_decoder.h"
#include "png/picture_png.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace {

using namespace kadromir;

// Ordered by severity, since runs of several inputs report the largest code seen.
constexpr int ExitOk = 0;
constexpr int ExitUsageOrWrite = 1;
constexpr int ExitRejected = 2;
constexpr int ExitNothingLoaded = 3;

constexpr std::string_view Usage =
    "usage: kadromir-convert [-s SIZE] INPUT -o OUTPUT.png\n"
    "       kadromir-convert [-s SIZE] INPUT... -d DIR\n"
    "       kadromir-convert [--nearest] IN.png -o OUT.spr|OUT.scr|OUT.rmb\n"
    "       kadromir-convert [--nearest] --to spr|scr|rmb IN.png... -d DIR\n"
    "Converts .SPR, .SCR and .RMB pictures to 256 x 256 palette PNGs (tEXt \"Border\" holds\n"
    "the border colour code). -o - writes the PNG to standard output; with -d each\n"
    "INPUT becomes DIR/NAME.png. -s scales the picture to SIZE x SIZE pixels by nearest\n"
    "neighbour (1 to 4096; default 256), as for a thumbnail. A zip archive given to -d\n"
    "stands for every picture inside it: DIR/FOLDER/NAME.png for its FOLDER/NAME.spr,\n"
    "the archive's folders kept under DIR (an entry whose name would lead out of DIR\n"
    "is refused); an archive that cannot be read is refused with its reason.\n"
    "Back the other way, a PNG (or a picture) becomes a .SPR, .SCR or .RMB file, the\n"
    "format named by the output's extension or by --to (needed with -d). The PNG must\n"
    "be 256 x 256 with at most 16 colours, each one of the 256 code colours; --nearest\n"
    "first takes each colour to the nearest code colour. Palette entry 0 is the border.\n"
    "An SCR's colours go into the .pal beside it, unless they are the default palette.\n"
    "A file is never written half: the PNG goes to a temporary file that replaces the\n"
    "old one once complete, and an output that is one of the inputs, or that an earlier\n"
    "input of the same run wrote, is refused.\n"
    "Options end at --: a file whose name starts with - goes after it, with the\n"
    "options before (kadromir-convert -o x.png -- -x.spr). --version prints the version.\n"
    "Exit: 0 converted, 1 usage or write error, 2 rejected by its decoder (a picture\n"
    "file that is not there included) or refused as a PNG (over 16 MiB included),\n"
    "3 nothing loaded (a PNG that cannot be read, an SCR without its lead mark, an\n"
    "extension of no format); with several inputs the worst.\n";

void Error(const std::string& text) {
    std::fputs(("kadromir-convert: " + text + "\n").c_str(), stderr);
}

int UsageError(const std::string& text) {
    Error(text + " (see kadromir-convert --help)");
    return ExitUsageOrWrite;
}

struct Options {
    std::vector<std::string> Inputs;
    std::optional<std::string> Output;
    std::optional<std::string> Directory;
    std::optional<std::string> SizeText;
    std::optional<std::string> ToText;
    bool Nearest = false;
    // Used by EncodePicturePng as the output side; -s replaces it only after ParseSide accepts the
    // text.
    int Side = FrameBitmap::Width;
};

// What a run writes.
enum class Target { Png, Spr, Scr, Rmb };
struct TargetName {
    std::string_view Name;
    Target Kind;
};
// Must list the targets in enum order: ConvertAll indexes this array by the enum's value to get
// the extension.
constexpr TargetName Targets[] = {
    {"png", Target::Png}, {"spr", Target::Spr}, {"scr", Target::Scr}, {"rmb", Target::Rmb}};

// Matching is case-blind, e.g. "SCR" lowercases to "scr" and gives Target::Scr.
std::optional<Target> TargetNamed(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& target : Targets) {
        if (target.Name == name) {
            return target.Kind;
        }
    }
    return std::nullopt;
}

// The format an output's extension names, if any.
std::optional<Target> TargetOfPath(const std::string& path) {
    const std::string extension = ExtensionPart(FileNamePart(path));
    // The extension keeps its dot, so "out.SPR" gives ".SPR", then "SPR", then Spr. A bare "." or
    // no extension names nothing.
    return extension.size() > 1 ? TargetNamed(extension.substr(1)) : std::nullopt;
}

bool IsPngName(const std::string& path) {
    return TargetOfPath(path) == Target::Png;
}

// A side of 1 to MaxPictureSide written in decimal digits alone.
std::optional<int> ParseSide(const std::string& text) {
    // At most four digits, so std::stoi cannot overflow. Leading zeros pass, e.g. "0064" gives 64.
    if (text.empty() || text.size() > 4 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int side = std::stoi(text);
    return side >= 1 && side <= MaxPictureSide ? std::optional<int>(side) : std::nullopt;
}

// The options, or the exit code of a usage error, --help or --version.
std::optional<int> Parse(int argc, char** argv, Options& options) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // After "--", and for an empty argument or a lone "-", the argument is an input, never an
        // option.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            options.Inputs.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(Usage.data(), stdout);
            return ExitOk;
        } else if (arg == "--version") {
            std::printf("kadromir-convert %s\n", ProjectVersion);
            return ExitOk;
        } else if (arg == "--nearest") {
            options.Nearest = true;
        } else if (arg == "-o" || arg == "-d" || arg == "-s" || arg == "--to") {
            std::optional<std::string>& value = arg == "-o"   ? options.Output
                                                : arg == "-d" ? options.Directory
                                                : arg == "-s" ? options.SizeText
                                                              : options.ToText;
            // The value may itself start with '-', as in "-o -" for standard output; only a
            // missing or empty value is refused.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                return UsageError("'" + arg + "' needs " +
                                  (arg == "-o"   ? "a file name"
                                   : arg == "-d" ? "a directory"
                                   : arg == "-s" ? "a SIZE"
                                                 : "a FORMAT (png, spr, scr or rmb)"));
            }
            // Giving one option twice is a usage error, not a silent override.
            if (value) {
                return UsageError("'" + arg + " " + argv[i + 1] + "': " + arg +
                                  " was already given as '" + *value + "'");
            }
            value = argv[++i];
        } else {
            return UsageError("unknown option '" + arg +
                              "'; a file whose name starts with - goes after --");
        }
    }
    // These checks run after every argument is read, so the order of options on the command line
    // does not matter.
    if (options.SizeText) {
        const auto side = ParseSide(*options.SizeText);
        if (!side) {
            return UsageError("'-s " + *options.SizeText + "': SIZE is a whole number from 1 to " +
                              std::to_string(MaxPictureSide));
        }
        options.Side = *side;
    }
    if (options.ToText && !TargetNamed(*options.ToText)) {
        return UsageError("'--to " + *options.ToText + "': FORMAT is png, spr, scr or rmb");
    }
    if (options.Output && options.Directory) {
        return UsageError("'-o " + *options.Output + "' and '-d " + *options.Directory +
                          "' cannot go together");
    }
    if (options.Inputs.empty()) {
        return UsageError("no INPUT given");
    }
    if (!options.Output && !options.Directory) {
        return UsageError("nowhere to write '" + options.Inputs.front() +
                          "': give -o OUTPUT.png or -d DIR");
    }
    if (options.Output && options.Inputs.size() > 1) {
        return UsageError("'-o " + *options.Output + "' takes one INPUT, but '" +
                          options.Inputs[1] + "' is a second; use -d DIR for several");
    }
    return std::nullopt;
}

// The inputs by the file each names (device and inode), so that an output that is
// one of them, under any of its names, is found with one look-up.
using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;
using InputFiles = std::map<FileIdentity, std::string>;

InputFiles IdentifyInputs(const std::vector<std::string>& inputs) {
    InputFiles files;
    for (const auto& input : inputs) {
        // Inputs that cannot be looked up (missing, or a path through an archive) are left out.
        // emplace keeps the first name given for a file named twice.
        if (const auto status = StatusOf(input)) {
            files.emplace(FileIdentity(status->Device, status->Inode), input);
        }
    }
    return files;
}

// The input an output path names, if any.
const std::string* InputNamedBy(const std::string& output, const InputFiles& inputs) {
    // "-" (standard output) is never an input. An output that does not exist yet cannot be one
    // either.
    const auto status = output == "-" ? std::nullopt : StatusOf(output);
    if (!status) {
        return nullptr;
    }
    const auto found = inputs.find(FileIdentity(status->Device, status->Inode));
    return found == inputs.end() ? nullptr : &found->second;
}

// Where an input inside an archive comes from: the archive's listing and its .pal
// entries; none for a file.
struct Source {
    const ArchiveListing* Archive = nullptr;
    const PaletteNames* Palettes = nullptr;
};

// Loads the input; an exit code other than ExitOk when it gives no picture.
int Load(const std::string& input, PictureState& picture, const Source& source) {
    if (DecoderFor(input) == nullptr) {
        Error(input + ": the extension is none of .SPR, .SCR, .RMB, .PNG; nothing loaded");
        return ExitNothingLoaded;
    }
    // Each outcome maps to an exit code; NothingLoaded is reported here as a missing SCR lead
    // mark.
    switch (LoadListedPicture(input, picture, source.Palettes, source.Archive)) {
    case LoadOutcome::Rejected:
        Error(input + picture.LoadMessage);
        return ExitRejected;
    case LoadOutcome::NothingLoaded:
        Error(input + ": no SCR lead mark (0xFF 0x7F); nothing loaded");
        return ExitNothingLoaded;
    case LoadOutcome::Loaded:
        break;
    }
    return ExitOk;
}

// A PNG larger than this is no picture of ours.
constexpr std::size_t MaxPngSize = std::size_t{16} << 20;

// An input as 16 codes and 65536 indices: a PNG read back, or a picture loaded.
int LoadCodes(const std::string& input, bool nearest, const Source& source, PngPicture& codes) {
    if (IsPngName(input)) {
        std::vector<std::uint8_t> bytes;
        const auto inside = source.Archive ? SplitArchivePath(input) : std::nullopt;
        // An archive path whose entry is not in the listing falls through to reading the path as a
        // plain file.
        if (const ZipEntry* entry = inside ? source.Archive->Find(inside->Entry) : nullptr) {
            auto read = ReadArchiveEntry(*source.Archive, *entry, MaxPngSize);
            if (!read.Value) {
                Error(input + " - " + read.Refusal);
                return ExitRejected;
            }
            bytes = std::move(*read.Value);
        } else {
            ReadFailure why = ReadFailure::None;
            const auto read = ReadFileBytes(input, MaxPngSize, Oversize::Refuse, &why);
            if (!read) {
                Error(input + (why == ReadFailure::TooLarge ? ": larger than any PNG of a picture"
                                                            : ": cannot be read"));
                // An oversized PNG counts as rejected (2); any other read failure counts as
                // nothing loaded (3).
                return why == ReadFailure::TooLarge ? ExitRejected : ExitNothingLoaded;
            }
            bytes.assign(read->Bytes().begin(), read->Bytes().end());
        }
        auto read = ReadPicturePng(bytes, nearest);
        if (const auto* refusal = std::get_if<PngRefusal>(&read)) {
            Error(input + ": " + refusal->Message);
            return ExitRejected;
        }
        codes = std::move(std::get<PngPicture>(read));
        // A Border text that disagrees with palette entry 0 only draws a warning; the conversion
        // still succeeds.
        if (codes.BorderText && *codes.BorderText != codes.Palette[0]) {
            char text[160];
            std::snprintf(text, sizeof text,
                          ": its Border text names %02X, but the border is palette entry 0 "
                          "(%02X) in all three formats; the text has no effect",
                          *codes.BorderText, codes.Palette[0]);
            Error(input + text);
        }
        return ExitOk;
    }
    PictureState picture;
    if (const int loaded = Load(input, picture, source); loaded != ExitOk) {
        return loaded;
    }
    // A palette colour with no matching code is written as code 0.
    for (int i = 0; i < FrameBitmap::PaletteSize; ++i) {
        codes.Palette[static_cast<std::size_t>(i)] =
            CodeOfColour(picture.Bitmap.PaletteEntry(i)).value_or(0);
    }
    codes.Indices = PictureIndices(picture.Bitmap, FrameBitmap::Width);
    return ExitOk;
}

int WriteBytes(const std::string& output, std::string_view bytes) {
    errno = 0;
    // Empty bytes count as a failed write (EIO), so an empty file never replaces an old one. errno
    // is cleared first, so a failed write to standard output reports its own errno, or EIO when
    // none was set.
    const int error = bytes.empty()                            ? EIO
                      : output != "-"                          ? WriteFileReplacing(output, bytes)
                      : WriteAllBytes(StandardOutput(), bytes) ? 0
                                                               : (errno != 0 ? errno : EIO);
    if (error != 0) {
        Error((output == "-" ? std::string("standard output") : output) +
              ": cannot be written: " + std::strerror(error));
        return ExitUsageOrWrite;
    }
    return ExitOk;
}

std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Writes the picture in one of the three formats; an SCR's colours go into its .pal.
int WriteFormat(const std::string& output, Target target, const PngPicture& codes,
                const InputFiles& inputs) {
    if (target == Target::Spr) {
        return WriteBytes(output, AsText(WriteSpr(codes.Palette, codes.Indices)));
    }
    if (target == Target::Rmb) {
        return WriteBytes(output, AsText(WriteRmb(codes.Palette, codes.Indices)));
    }
    // Reached only for Target::Scr, because Convert calls this function only for non-PNG targets
    // and Spr and Rmb have returned above.
    const bool defaultColours = codes.Palette == DefaultScrPalette;
    if (output == "-") {
        // Standard output has no file beside it for a .pal, so only the default colours can go
        // there.
        if (!defaultColours) {
            Error("standard output: an SCR's colours go in a .pal beside it; give -o a file name");
            return ExitUsageOrWrite;
        }
        return WriteBytes(output, AsText(WriteScr(codes.Indices)));
    }
    const std::string pal = PaletteSideFile(output);
    if (defaultColours) {
        // An existing .pal beside the output would change how the SCR's colours are read; it is
        // warned about but neither removed nor treated as a failure.
        if (ReadScrPalette(output)) {
            Error(pal + ": the colours are the default palette, which needs no .pal, but this "
                        "one is there and gives its own colours; left as it is");
        }
    } else {
        // The .pal is checked against the inputs on its own, because it is a second file the
        // output did not name.
        if (const std::string* named = InputNamedBy(pal, inputs)) {
            Error(pal + ": is the input '" + *named + "' itself; not overwritten");
            return ExitUsageOrWrite;
        }
        // The .pal is written before the SCR, so a failed SCR write can leave the new .pal already
        // in place.
        if (const int written = WriteBytes(pal, AsText(WritePal(codes.Palette)));
            written != ExitOk) {
            return written;
        }
    }
    return WriteBytes(output, AsText(WriteScr(codes.Indices)));
}

int Convert(const std::string& input, const std::string& output, Target target,
            const Options& options, const InputFiles& inputs, const Source& source = {}) {
    // Checked before anything is loaded, so an input never replaces itself under any of its names.
    if (const std::string* named = InputNamedBy(output, inputs)) {
        Error(output + ": is the input '" + *named + "' itself; not overwritten");
        return ExitUsageOrWrite;
    }
    if (target != Target::Png) {
        PngPicture codes;
        if (const int loaded = LoadCodes(input, options.Nearest, source, codes); loaded != ExitOk) {
            return loaded;
        }
        return WriteFormat(output, target, codes, inputs);
    }
    // PNG to PNG is refused, since Load does not take a PNG back into a picture here.
    if (IsPngName(input)) {
        Error(input + ": is a PNG already; name .spr, .scr or .rmb by the output's extension "
                      "or --to");
        return ExitUsageOrWrite;
    }
    PictureState picture;
    if (const int loaded = Load(input, picture, source); loaded != ExitOk) {
        return loaded;
    }
    return WriteBytes(output, EncodePicturePng(picture, options.Side));
}

// Several inputs into a directory: each output planned in order (a second input of the
// same name would silently replace the first one's file), then converted on every core.
int ConvertAll(const Options& options, Target target, const InputFiles& inputs) {
    // A copy, because a delimiter may be appended.
    std::string directory = *options.Directory;
    // Said once, before anything is converted, rather than once a picture.
    if (!ExistsAsDirectory(directory)) {
        Error(directory + ": no such directory; nothing converted");
        return ExitUsageOrWrite;
    }
    if (!IsDelimiter(directory.back())) {
        directory += '/';
    }
    const std::string extension = "." + std::string(Targets[static_cast<int>(target)].Name);
    struct Job {
        std::string Input, Output;
        std::shared_ptr<const ArchiveListing> Archive;
        std::shared_ptr<const PaletteNames> Palettes;
    };
    std::vector<Job> jobs;
    std::map<std::string, std::string> planned;
    int worst = ExitOk;
    // Planning runs on this thread alone before any worker starts, so `planned` and `jobs` need no
    // locking. The first input for an output wins; later ones are refused with exit code 1.
    const auto plan = [&](Job job) {
        if (const auto earlier = planned.find(job.Output); earlier != planned.end()) {
            Error(job.Input + ": its output " + job.Output + " is written from '" +
                  earlier->second + "' in this run; not converted");
            worst = std::max(worst, ExitUsageOrWrite);
            return;
        }
        planned.emplace(job.Output, job.Input);
        jobs.push_back(std::move(job));
    };
    for (const auto& input : options.Inputs) {
        // Only an archive name that exists as a file is opened. Otherwise the path is planned as
        // an ordinary input and fails later in Convert.
        if (IsArchiveName(input) && ExistsAsFile(input)) {
            const auto refuse = [&worst](const std::string& text) {
                Error(text);
                worst = std::max(worst, ExitRejected);
            };
            for (ArchiveInput& inside :
                 InputsOfArchive(input, directory, extension, target != Target::Png, refuse)) {
                plan({std::move(inside.Input), std::move(inside.Output), std::move(inside.Archive),
                      std::move(inside.Palettes)});
            }
            continue;
        }
        plan({input, directory + NameWithoutExtension(input) + extension, nullptr, nullptr});
    }
    std::atomic<std::size_t> next{0};
    std::atomic<int> worstOfJobs{ExitOk};
    const auto work = [&] {
        // Each next++ hands out a distinct index, so every job is converted exactly once whichever
        // thread takes it.
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            const int result = Convert(jobs[i].Input, jobs[i].Output, target, options, inputs,
                                       {jobs[i].Archive.get(), jobs[i].Palettes.get()});
            int seen = worstOfJobs.load();
            // Raises worstOfJobs to the larger code. On failure compare_exchange_weak reloads
            // `seen`, and the loop stops once `seen` is at least `result`.
            while (result > seen && !worstOfJobs.compare_exchange_weak(seen, result)) {
            }
        }
    };
    // hardware_concurrency may report 0, hence the max with 1. With no jobs the count is 0, no
    // helper starts, and work() returns at once.
    const std::size_t threads =
        std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), jobs.size());
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t) {
        helpers.emplace_back(work);
    }
    // The calling thread works too, so only threads - 1 helpers are started.
    work();
    for (auto& helper : helpers) {
        helper.join();
    }
    // Combines refusals made while planning with the results of the jobs.
    return std::max(worst, worstOfJobs.load());
}

} // namespace

int main(int argc, char** argv) {
    // Every name as UTF-8, as the system has it.
    std::vector<std::string> arguments = CommandLineArguments(argc, argv);
    // Rebuilds argv over the UTF-8 strings. The pointers lead into `arguments`, which must outlive
    // every use of argv; the trailing null keeps argv's usual end mark.
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    argc = static_cast<int>(arguments.size());
    argv = pointers.data();
    Options options;
    if (const auto exit = Parse(argc, argv, options)) {
        return *exit;
    }
    const InputFiles inputs = IdentifyInputs(options.Inputs);
    // --to wins over the output's extension.
    std::optional<Target> target = options.ToText ? TargetNamed(*options.ToText) : std::nullopt;
    if (options.Output) {
        // The output's extension names the format; any other name gets a PNG.
        if (!target) {
            // An unknown extension, or none, falls back to PNG, e.g. "-o thumb" writes a PNG.
            target = TargetOfPath(*options.Output).value_or(Target::Png);
        }
        return Convert(options.Inputs.front(), *options.Output, *target, options, inputs);
    }
    // With -d and no --to, the run writes PNGs.
    return ConvertAll(options, target.value_or(Target::Png), inputs);
}
