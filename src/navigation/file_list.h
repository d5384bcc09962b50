#pragma once

#include "archive/zip_archive.h"
#include "formats/palette_names.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kadromir {

// One listed entry of a directory: its name, and the name lower-cased once for the
// matching and the sort. A view into its DirectoryEntries.
struct DirectoryEntry {
    std::string_view Name;
    std::string_view LowerName;
};

// The listed entries of a directory, kept compactly: every name, and its lower-cased
// form where that differs, in one block of bytes, and per entry where they lie. A list
// of 100,000 names takes about a fifth of what separate strings would.
class DirectoryEntries {
  public:
    std::size_t size() const { return Spans.size(); }
    bool empty() const { return Spans.empty(); }
    DirectoryEntry operator[](std::size_t i) const {
        return {NameOf(Spans[i]), LowerNameOf(Spans[i])};
    }
    void Add(std::string_view name, std::string_view lowerName);
    // By lower-cased name, byte by byte (a prefix first); names equal but for letter
    // case by their bytes. The palettes' names too, for their look-up.
    void Sort();
    // The list once the viewer itself has changed the folder: the `gone` names left it,
    // the `came` names came in (listed where they match the masks, kept among the .pal
    // names where they are those), sorted as a scan's list is.
    DirectoryEntries WithChanges(const std::vector<std::string>& gone,
                                 const std::vector<std::string>& came,
                                 const std::vector<std::string>& lowerMasks) const;
    // The .pal files the same listing saw (no entries of the list): where an SCR of the
    // list finds its side file of another letter case.
    const PaletteNames& Palettes() const { return SidePalettes; }
    PaletteNames& Palettes() { return SidePalettes; }
    // For the list of an archive: the archive's listing, whose entries the names are.
    const std::shared_ptr<const ArchiveListing>& Archive() const { return ArchiveOf; }
    void SetArchive(std::shared_ptr<const ArchiveListing> archive) {
        ArchiveOf = std::move(archive);
    }

    class Iterator {
      public:
        Iterator(const DirectoryEntries& list, std::size_t at) : List(&list), At(at) {}
        DirectoryEntry operator*() const { return (*List)[At]; }
        Iterator& operator++() {
            ++At;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

      private:
        const DirectoryEntries* List;
        std::size_t At;
    };
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, size()}; }

  private:
    // A lower length of 0 means the name is its own lower-cased form: no name is empty.
    struct Span {
        std::uint32_t Offset;
        std::uint16_t NameLength;
        std::uint16_t LowerLength;
    };
    std::string_view NameOf(const Span& at) const {
        return std::string_view(Bytes).substr(at.Offset, at.NameLength);
    }
    std::string_view LowerNameOf(const Span& at) const {
        return at.LowerLength == 0
                   ? NameOf(at)
                   : std::string_view(Bytes).substr(at.Offset + at.NameLength, at.LowerLength);
    }
    std::string Bytes;
    std::vector<Span> Spans;
    PaletteNames SidePalettes;
    std::shared_ptr<const ArchiveListing> ArchiveOf;
};

// The lists' order: by lower-cased name, byte by byte (a prefix first), then, for names
// equal but for letter case, by their bytes.
bool SortsBefore(const DirectoryEntry& a, const DirectoryEntry& b);

// The masks of a ';'-separated list: trimmed of characters up to code 32 at both ends,
// lower-cased, empty ones dropped.
std::vector<std::string> SplitMasks(std::string_view masks);

// Whether a name matches a mask, both lower-cased first: '*' matches any run of
// characters, the empty run included; '?' exactly one character; anything else only
// itself. The whole name must be consumed.
bool MatchesMask(std::string_view name, std::string_view lowerMask);

// The entries of `directory` that match one of the masks, in the order the directory
// gives them. Only regular files and links that end in one are listed: a directory,
// pipe, device, socket, dangling link or link loop can show no picture, and a step
// could never pass it. A missing directory, or an empty text, gives none. The same
// listing keeps the names of the .pal files (Palettes()).
DirectoryEntries ScanDirectory(const std::string& directory,
                               const std::vector<std::string>& lowerMasks);

// The pictures of an archive opened as a folder (`folder`: its path and the delimiter),
// every folder inside it: the entries whose names match one of the masks, by their paths
// in the archive, and its .pal entries; `known` is the archive's listing from before,
// taken again where the file has not changed. An archive that cannot be read lists
// nothing (its listing says why).
DirectoryEntries ScanArchive(const std::string& folder, const std::vector<std::string>& lowerMasks,
                             std::shared_ptr<const ArchiveListing> known = {});

// A scan and its sort, the whole work of a rebuild that may run off the window thread: a
// directory, or an archive opened as a folder.
DirectoryEntries ScanAndSortDirectory(const std::string& directory,
                                      const std::vector<std::string>& lowerMasks,
                                      std::shared_ptr<const ArchiveListing> known = {});

} // namespace kadromir
