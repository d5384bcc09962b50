// Zip archives as folders: entries read as the archivers wrote them (stored, deflated,
// ZIP64, names in UTF-8 and in the old code pages), every picture decoded as from its own
// file, and hostile archives refused by name, bounded, without a read past the file.
#include "archive/listed_picture.h"
#include "archive/zip_archive.h"
#include "archive/zip_format.h"
#include "formats/picture_formats.h"
#include "picture_encoder.h"
#include "support/temp_dir.h"
#include "zip_encoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace kadromir {
namespace {

using encoder::MakeZip;
using encoder::ZipEntrySpec;
using test_support::TempDir;

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// A picture whose border code tells it apart, with planes of some variety.
std::vector<std::uint8_t> Spr(ColourCode border) {
    // Slot 0 holds the border code; LoadListedPicture later reports it as BorderColour, which is
    // how the self-extracting test tells Spr(4) from other pictures.
    std::array<ColourCode, 16> palette{};
    palette[0] = border;
    for (int i = 1; i < 16; ++i) {
        palette[static_cast<std::size_t>(i)] = static_cast<ColourCode>(i * 13 + border);
    }
    // Each plane byte wraps modulo 256 through the cast: with border 1, byte 40 gets 40 * 7 + 1 =
    // 281, stored as 25.
    PlaneBuffer planes{};
    for (std::size_t i = 0; i < planes.size(); ++i) {
        planes[i] = static_cast<std::uint8_t>(i * 7 + border);
    }
    return encoder::EncodeSpr(palette, planes);
}

// An entry as an archiver writes it.
ZipEntrySpec Entry(std::string name, std::vector<std::uint8_t> data, bool deflate = true,
                   bool utf8 = false) {
    ZipEntrySpec entry;
    entry.Name = std::move(name);
    entry.Data = std::move(data);
    entry.Deflate = deflate;
    entry.Utf8Flag = utf8;
    return entry;
}

// An entry whose records state what is not so.
ZipEntrySpec Lying(std::string name, std::vector<std::uint8_t> data, bool deflate,
                   std::function<void(ZipEntrySpec&)> lie) {
    // The entry is first built truthfully, then the lambda overwrites only the fields it names, so
    // every other record still matches the data.
    ZipEntrySpec entry = Entry(std::move(name), std::move(data), deflate);
    lie(entry);
    return entry;
}

// Starts from default options and lets the lambda change only what a test needs, such as Zip64,
// StatedEntries, Disk or Prefix.
encoder::ZipOptions Options(std::function<void(encoder::ZipOptions&)> set) {
    encoder::ZipOptions options;
    set(options);
    return options;
}

// Keeps the listing's order, so a comparison also checks that entries come out in the order they
// were written.
std::vector<std::string> Names(const ArchiveListing& listing) {
    std::vector<std::string> names;
    for (const ZipEntry& entry : listing.Entries) {
        names.push_back(entry.Name);
    }
    return names;
}

// The same picture state: bitmap, border and message.
void ExpectSamePicture(const PictureState& a, const PictureState& b) {
    // Bitmap is compared with == inside EXPECT_TRUE, so a mismatch reports only that the bitmaps
    // differ.
    EXPECT_TRUE(a.Bitmap == b.Bitmap);
    EXPECT_EQ(a.BorderColour, b.BorderColour);
    EXPECT_EQ(a.LoadMessage, b.LoadMessage);
}

// Each row pairs raw name bytes and the UTF-8 flag with the expected decoded name. The flag alone
// does not decide: bytes that are not valid UTF-8 fall back to a code page.
TEST(ZipNames, UnicodeWithTheFlagAndTheOldCodePagesWithout) {
    const struct {
        std::vector<std::uint8_t> Raw;
        bool Flag;
        const char* Name;
    } table[] = {
        {Bytes("pics/a.spr"), false, "pics/a.spr"},
        {Bytes("картинки/игра.spr"), true, "картинки/игра.spr"},
        // DOS 866, as the Russian archivers wrote names: ИГРА.SPR, Ёлка.scr
        {{0x88, 0x83, 0x90, 0x80, '.', 'S', 'P', 'R'}, false, "ИГРА.SPR"},
        {{0xF0, 0xAB, 0xAA, 0xA0, '.', 's', 'c', 'r'}, false, "Ёлка.scr"},
        // Box drawing is no name: the zip standard's 437 (é, ü, ▒).
        {{0x82, 0x81, 0xB1, '.', 'r', 'm', 'b'}, false, "éü▒.rmb"},
        // A flag over bytes that are no UTF-8: read as 437.
        {{0x82, '.', 'r', 'm', 'b'}, true, "é.rmb"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(ZipEntryName(row.Raw, row.Flag), row.Name);
    }
}

// Only a plain relative name splits into components. Parent steps, a leading slash, a drive
// prefix, an empty component, a dot component and the empty name all yield nothing.
TEST(ZipPaths, AnEntryThatWouldLeadOutOfItsFolderHasNoSafePath) {
    EXPECT_EQ(SafeEntryPath("sub/d.rmb"), (std::vector<std::string>{"sub", "d.rmb"}));
    for (const char* name :
         {"../x.rmb", "/x.rmb", "a/../../x.rmb", "C:x.rmb", "a//b.rmb", "./x.rmb", ""}) {
        EXPECT_FALSE(SafeEntryPath(name)) << name;
    }
}

// Each test gets a fresh TempDir. Write returns the full path of the file it wrote, which is then
// used as the archive path.
class Archives : public ::testing::Test {
  protected:
    TempDir Dir;
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        return Dir.Write(name, bytes);
    }
};

TEST_F(Archives, EachPictureDecodesAsFromItsOwnFile) {
    // The SCR has no palette of its own, so its colours must come from game.PAL in the same
    // folder. This holds inside the archive and beside the extracted file.
    const std::vector<std::uint8_t> scr = encoder::EncodeScr(PlaneBuffer{});
    const std::vector<std::uint8_t> pal{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                        0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10};
    const std::vector<std::uint8_t> rmb = encoder::EncodeRmb({0x11, 0x22}, PlaneBuffer{});
    // The list mixes stored and deflated entries, a folder entry, a text file, a name in code page
    // 866 and a UTF-8 name with its flag set.
    const std::vector<ZipEntrySpec> entries{
        Entry("a.spr", Spr(1), false),
        Entry("sub/", {}, false),
        Entry("sub/b.spr", Spr(2)),
        Entry("sub/GAME.SCR", scr),
        Entry("sub/game.PAL", pal, false),
        Entry("readme.txt", Bytes("not a picture")),
        Entry("\x88\x83\x90\x80.RMB", rmb), // ИГРА.RMB in 866
        Entry("картинки/в.spr", Spr(3), true, true),
    };
    // The same entries are written once with plain records and once with ZIP64 records; every
    // check must pass for both.
    for (const bool zip64 : {false, true}) {
        SCOPED_TRACE(zip64 ? "ZIP64" : "plain");
        const std::string path =
            Write(zip64 ? "big.zip" : "pics.zip",
                  MakeZip(entries, Options([zip64](auto& o) { o.Zip64 = zip64; })));
        const auto listing = ReadArchive(path);
        ASSERT_EQ(listing->Refusal, "");
        // The folder entry "sub/" is left out of the listing, and the 866 bytes come back as a
        // UTF-8 name.
        EXPECT_EQ(Names(*listing),
                  (std::vector<std::string>{"a.spr", "sub/b.spr", "sub/GAME.SCR", "sub/game.PAL",
                                            "readme.txt", "ИГРА.RMB", "картинки/в.spr"}));
        // Each picture as from a file of its own beside its .pal.
        const std::string folder = Dir.MakeDirectory(zip64 ? "files64" : "files") + "/";
        const struct {
            std::string Entry, File;
            const std::vector<std::uint8_t>* Bytes;
        } pictures[] = {
            {"a.spr", "a.spr", nullptr},          {"sub/b.spr", "b.spr", nullptr},
            {"sub/GAME.SCR", "GAME.SCR", &scr},   {"ИГРА.RMB", "ИГРА.RMB", &rmb},
            {"картинки/в.spr", "в.spr", nullptr},
        };
        // game.PAL goes into the extraction folder before any picture is loaded from there, so
        // GAME.SCR read as a file finds the same palette it finds in the archive.
        Write((zip64 ? "files64/" : "files/") + std::string("game.PAL"), pal);
        for (const auto& picture : pictures) {
            SCOPED_TRACE(picture.Entry);
            const ZipEntry* entry = listing->Find(picture.Entry);
            ASSERT_NE(entry, nullptr);
            const auto bytes = ReadPictureEntry(*listing, *entry);
            ASSERT_TRUE(bytes.Value) << bytes.Refusal;
            const std::string file = folder + picture.File;
            // The bytes extracted from the archive become an ordinary file. LoadPicture on that
            // file is the reference the archive load must match.
            Write((zip64 ? "files64/" : "files/") + picture.File, *bytes.Value);
            PictureState fromArchive, fromFile;
            EXPECT_EQ(
                LoadListedPicture(path + "/" + picture.Entry, fromArchive, nullptr, listing.get()),
                LoadOutcome::Loaded);
            EXPECT_EQ(LoadPicture(file, fromFile), LoadOutcome::Loaded);
            ExpectSamePicture(fromArchive, fromFile);
            // And without the listing at hand.
            PictureState alone;
            EXPECT_EQ(LoadListedPicture(path + "/" + picture.Entry, alone), LoadOutcome::Loaded);
            ExpectSamePicture(alone, fromFile);
        }
        // The SCR's colours came from game.PAL.
        PictureState scrState;
        LoadListedPicture(path + "/sub/GAME.SCR", scrState, nullptr, listing.get());
        // Palette entry 1 should match the colour code in byte 1 of the PAL data, which is 0x02.
        // Only the low 24 bits are compared.
        EXPECT_EQ(scrState.Bitmap.PaletteEntry(1) & 0xFFFFFF,
                  ColourCodeTable::PaletteForm[0x02] & 0xFFFFFF);
        // A text file is nothing to load; a name not there is a refusal.
        PictureState none;
        // A readable entry that is no picture format gives NothingLoaded. An entry missing from
        // the archive is a rejection instead.
        EXPECT_EQ(LoadListedPicture(path + "/readme.txt", none), LoadOutcome::NothingLoaded);
        EXPECT_EQ(LoadListedPicture(path + "/sub/none.spr", none), LoadOutcome::Rejected);
    }
}

TEST_F(Archives, PathsThroughAnArchiveNameItsFolderAndEntry) {
    // The upper-case .ZIP extension is still taken as an archive.
    const std::string path = Write("Pics.ZIP", MakeZip({Entry("sub/d.rmb", Spr(1))}));
    const auto inside = SplitArchivePath(path + "/sub/d.rmb");
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->Archive, path);
    EXPECT_EQ(inside->Entry, "sub/d.rmb");
    // Even for an entry under sub/, the folder is the archive itself, and the name in it keeps its
    // sub/ prefix.
    EXPECT_EQ(FolderOf(path + "/sub/d.rmb"), path + "/");
    EXPECT_EQ(NameInFolder(path + "/sub/d.rmb"), "sub/d.rmb");
    EXPECT_TRUE(IsArchiveFolder(path + "/"));
    EXPECT_TRUE(ExistsAsPicture(path + "/sub/d.rmb"));
    // A folder named like an archive is a folder.
    const std::string folder = Dir.MakeDirectory("folder.zip");
    Write("folder.zip/x.spr", Spr(1));
    // folder.zip is a real directory, so the path goes through the file system, not an archive.
    EXPECT_FALSE(SplitArchivePath(folder + "/x.spr"));
    EXPECT_EQ(FolderOf(folder + "/x.spr"), folder + "/");
    EXPECT_FALSE(IsArchiveFolder(folder + "/"));
    // An archive-like name that does not exist does not split either.
    EXPECT_FALSE(SplitArchivePath(Dir.Path() + "none.zip/x.spr"));
}

TEST_F(Archives, AnUnchangedArchiveIsNotReadAgain) {
    const std::string path = Write("pics.zip", MakeZip({Entry("a.spr", Spr(1))}));
    const auto first = ReadArchive(path);
    // Given the earlier listing and an unchanged file, ReadArchive returns that same listing
    // instead of reading again.
    EXPECT_EQ(ReadArchive(path, first), first);
    Write("pics.zip", MakeZip({Entry("a.spr", Spr(1)), Entry("b.spr", Spr(2))}));
    // The modification time is moved five seconds ahead so the rewritten file is seen as changed;
    // a rewrite within the same timestamp tick could otherwise look unchanged.
    std::filesystem::last_write_time(test_support::NativePath(path),
                                     std::filesystem::file_time_type::clock::now() +
                                         std::chrono::seconds(5));
    const auto second = ReadArchive(path, first);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Entries.size(), 2u);
}

// Hostile archives: each refused by name, within the bytes it states, never past the
// file's end.
TEST_F(Archives, HostileArchivesAreRefusedByName) {
    const std::vector<std::uint8_t> good = MakeZip({Entry("a.spr", Spr(1))});
    // The end record is the last 22 bytes, so dropping 30 removes it entirely and 8 bytes of the
    // directory. No end record can be found.
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 30); // into the directory
    std::vector<std::uint8_t> manyEntries =
        MakeZip({Entry("a.spr", Spr(1))}, Options([](auto& o) { o.StatedEntries = 60000; }));
    std::vector<std::uint8_t> pastTheEnd = good;
    // The directory's offset in the end record, far past the file.
    pastTheEnd[pastTheEnd.size() - 6] = 0xFF;
    pastTheEnd[pastTheEnd.size() - 5] = 0xFF;
    std::vector<std::uint8_t> nameRunsPast = good;
    // The first entry's name length in the directory, past the directory's end.
    const std::size_t directory = good.size() - 22 - (46 + 5);
    nameRunsPast[directory + 28] = 0xF0;
    const struct {
        const char* What;
        std::vector<std::uint8_t> Bytes;
        const char* Refusal;
    } archives[] = {
        {"not a zip at all", Bytes("PK\x03\x04 but nothing more than some text"),
         "Это не ZIP-архив"},
        {"an empty file", {}, "Это не ZIP-архив"},
        {"a directory cut short", cut, "Это не ZIP-архив"},
        {"more entries than the directory holds", manyEntries, "Оглавление архива повреждено"},
        {"a directory past the end", pastTheEnd, "Оглавление архива повреждено"},
        {"a name running past the directory", nameRunsPast, "Оглавление архива повреждено"},
        {"a split archive", MakeZip({Entry("a.spr", Spr(1))}, Options([](auto& o) { o.Disk = 1; })),
         "Архив разбит на тома: такие не читаются"},
    };
    for (const auto& archive : archives) {
        SCOPED_TRACE(archive.What);
        // Every case rewrites hostile.zip and reads it without a previous listing, so each read
        // sees the new bytes.
        const auto listing = ReadArchive(Write("hostile.zip", archive.Bytes));
        EXPECT_EQ(listing->Refusal, archive.Refusal);
        EXPECT_TRUE(listing->Entries.empty());
        PictureState state;
        EXPECT_EQ(LoadListedPicture(Dir.Path() + "hostile.zip/a.spr", state),
                  LoadOutcome::Rejected);
        // The load message wraps the refusal as " - " + refusal + "!", the same form the entry
        // refusals below use.
        EXPECT_EQ(state.LoadMessage, std::string(" - ") + archive.Refusal + "!");
    }
}

TEST_F(Archives, HostileEntriesAreRefusedWithinWhatTheyState) {
    // 64 << 20 is 67,108,864 bytes of zeros, deflated by the test encoder.
    const std::vector<std::uint8_t> bomb = encoder::DeflatedZeros(std::uint64_t{64} << 20);
    const struct {
        const char* What;
        ZipEntrySpec Entry;
        const char* Refusal;
    } entries[] = {
        // 64 MiB of zeros deflated (64 KiB), put in as they are.
        {"a bomb that says 33,043 bytes",
         Lying("bomb.spr", bomb, false,
               [](ZipEntrySpec& e) {
                   e.StatedSize = 33043;
                   e.Method = 8;
               }),
         "Запись распаковывается больше заявленного"},
        {"a size past what a picture can be",
         Lying("big.rmb", Spr(1), true, [](ZipEntrySpec& e) { e.StatedSize = 1u << 30; }),
         "Запись больше, чем может быть картинка"},
        {"a wrong CRC", Lying("a.spr", Spr(1), true, [](ZipEntrySpec& e) { e.StatedCrc = 0x1234; }),
         "Контрольная сумма записи не сходится"},
        {"a size that says more than there is",
         Lying("a.spr", Spr(1), true, [](ZipEntrySpec& e) { e.StatedSize = e.Data.size() + 10; }),
         "Запись короче заявленного"},
        {"an encrypted entry",
         Lying("a.spr", Spr(1), false, [](ZipEntrySpec& e) { e.Encrypted = true; }),
         "Запись зашифрована"},
        {"another method", Lying("a.spr", Spr(1), false, [](ZipEntrySpec& e) { e.Method = 12; }),
         "Метод сжатия 12 не поддерживается"},
        {"a damaged stream",
         Lying("a.spr", Bytes("this is no deflate stream at all"), false,
               [](ZipEntrySpec& e) { e.Method = 8; }),
         "Запись повреждена"},
    };
    for (const auto& row : entries) {
        SCOPED_TRACE(row.What);
        const ZipEntrySpec& spec = row.Entry;
        const std::string path = Write("entry.zip", MakeZip({spec}));
        const auto listing = ReadArchive(path);
        // Each lie touches only one entry's own records, so listing the archive succeeds and the
        // refusal comes only when the entry's data is read.
        ASSERT_EQ(listing->Refusal, "");
        ASSERT_EQ(listing->Entries.size(), 1u);
        const auto bytes = ReadPictureEntry(*listing, listing->Entries[0]);
        EXPECT_FALSE(bytes.Value);
        EXPECT_EQ(bytes.Refusal, row.Refusal);
        PictureState state;
        EXPECT_EQ(LoadListedPicture(path + "/" + spec.Name, state, nullptr, listing.get()),
                  LoadOutcome::Rejected);
        EXPECT_EQ(state.LoadMessage, std::string(" - ") + row.Refusal + "!");
    }
}

// The bomb's inflation stops one byte past what the entry states.
TEST(ZipEntryData, InflationStopsOneBytePastTheStatedSize) {
    const std::vector<std::uint8_t> bomb = encoder::DeflatedZeros(std::uint64_t{64} << 20);
    ZipEntry entry;
    entry.Name = "bomb.spr";
    entry.Method = 8;
    entry.CompressedSize = bomb.size();
    entry.Size = 33043;
    // EntryLimitOf bounds output by picture format, while entry.Size gives the stated size the
    // inflation is checked against.
    ZipEntryData data(entry, EntryLimitOf(PictureFormat::Spr));
    // Data arrives in chunks of at most 4096 bytes, with a shorter last chunk. Feed returning
    // false stops the loop early, as a reader would after a refusal.
    for (std::size_t at = 0; at < bomb.size(); at += 4096) {
        if (!data.Feed(
                std::span(bomb).subspan(at, std::min<std::size_t>(4096, bomb.size() - at)))) {
            break;
        }
    }
    // Output stops at 33,044 bytes, one past the stated 33,043. One extra byte is enough to show
    // the entry is larger than it claims.
    EXPECT_EQ(data.Produced(), 33044u);
    EXPECT_EQ(data.Finish().Refusal, "Запись распаковывается больше заявленного");
}

// A program the archive was joined to (a self-extracting archive): its offsets count
// from the archive, not the file.
TEST_F(Archives, AnArchiveAfterAProgramIsReadFromItsOwnStart) {
    // 1000 bytes come before the archive, so offsets in its records are off by 1000 from positions
    // in the file.
    const std::vector<std::uint8_t> prefix(1000, 0x4D);
    const std::string path =
        Write("sfx.zip", MakeZip({Entry("a.spr", Spr(4))},
                                 Options([&prefix](auto& o) { o.Prefix = prefix; })));
    PictureState state;
    EXPECT_EQ(LoadListedPicture(path + "/a.spr", state), LoadOutcome::Loaded);
    // A border of 4 shows the bytes came from the Spr(4) entry, reached through the shifted
    // offsets.
    EXPECT_EQ(state.BorderColour, 4);
}

} // namespace
} // namespace kadromir
