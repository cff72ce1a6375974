// The hand-shake and the four entry points, as the host sees them.

#include "HostTestSupport.hpp"
#include "TestPlatform.hpp"

#include "GSRoot/Debug.hpp"
#include "RS/Resources.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <elf.h>
#endif

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace HostTests {
namespace {

// Takes the add-on library through its life the way the host does: open it, hand over the function
// table, register menus, initialise, clean up, unload. Tests of a partial start make these calls
// one at a time in that order, while the others let LoadAddOn do them together. Results are read
// back from the host's registries and logs, and refusals are scheduled in host->faults before the
// call that is to meet them. The last part leaves the running add-on aside and reads the names the
// library file exports.
class StartUpTest : public HostTest {};

// Opening the library and handing over the table are separate steps, so entry points can be called
// in between. They must then answer failure and leave both the caller's data and the host as they
// were.
TEST_F(StartUpTest, EntryPointsBeforeTheTableArrivedDoNothing)
{
    OpenAddOn();
    const AddOnExportRecord& record = host->AddOn()->Record();

    API_AddOnDescription description;
    // Filled beforehand so that any write by the entry point shows, even one of an empty name.
    description.name = GS::UniString("untouched");
    EXPECT_EQ(record.describeAddOn(&description), 0);
    EXPECT_EQ(description.name, GS::UniString("untouched"));
    EXPECT_TRUE(description.description.IsEmpty());

    EXPECT_EQ(host->CallRegisterMenus(), APIERR_GENERAL);
    // Called although the menu registration was just refused: Initialize has to notice the missing
    // table by itself.
    EXPECT_EQ(host->CallInitialize(), APIERR_GENERAL);
    EXPECT_TRUE(host->registries.menus.empty());
    EXPECT_TRUE(host->logs.Calls(false).empty()) << "no host operation may be called";

    // The refused Initialize kept no token: unloading now is not an abnormal termination.
    host->AddOn()->Close();
    for (const std::string& text : host->logs.DebugTexts(false))
        EXPECT_EQ(text.find("Abnormal add-on termination"), std::string::npos) << text;
}

TEST_F(StartUpTest, ExportRecordIsFilledCompletelyForThisHostVersion)
{
    OpenAddOn();
    const AddOnExportRecord& record = host->AddOn()->Record();
    // The host version fills the upper 16 bits and the lower 16 hold 1: a version of 2 would give
    // 0x00020001 here and 2000 in hostVersion.
    EXPECT_EQ(record.versionWord, (UInt32(OMBRAVO_HOST_VERSION) << 16) | 1u);
    EXPECT_EQ(record.reserved0, 0u);
    EXPECT_EQ(record.hostVersion, UInt32(OMBRAVO_HOST_VERSION) * 1000u);
    EXPECT_TRUE(std::all_of(std::begin(record.reserved), std::end(record.reserved), [](UInt8 b) { return b == 0; }));
    EXPECT_NE(record.describeAddOn, nullptr);
    EXPECT_NE(record.cleanUpAddOn, nullptr);
}

TEST_F(StartUpTest, DescribeAddOnGivesNameAndDescription)
{
    OpenAddOn();
    host->HandOverFunctionTable();
    // With the table in place the answer is 2, against 0 before it arrived.
    EXPECT_EQ(host->CallDescribeAddOn(), 2);
    EXPECT_EQ(host->description.name.ToUtf8(), "Ombravo");
    EXPECT_EQ(host->description.description.ToUtf8(),
              "Solar analysis for Archicad: sun eye views, shadow diagrams and ADG solar access.");
}

TEST_F(StartUpTest, FullLoadRegistersBothMenusWithTheirTexts)
{
    LoadAddOn();
    // Asserted, because the next two lines index the list and would read past its end.
    ASSERT_EQ(host->registries.menus.size(), 2u);
    const DevHost::MenuEntry& study = host->registries.menus[0];
    const DevHost::MenuEntry& palette = host->registries.menus[1];
    EXPECT_EQ(study.resourceId, 32500);
    EXPECT_EQ(study.flags, 1u);
    EXPECT_EQ(study.title, "Ombravo");
    // Item texts are compared together with their ^E codes, so altering a code alone fails the
    // test too.
    EXPECT_EQ(study.items, std::vector<std::string>{"Solar Analysis...^E3^ES^EE^EI^ED^EL^EW^ET^EM"});
    EXPECT_NE(study.handler, nullptr);
    EXPECT_EQ(palette.resourceId, 32501);
    EXPECT_EQ(palette.flags, 0u);
    EXPECT_EQ(palette.items, std::vector<std::string>{"Solar Analysis Palette^E3^ES^EE^EI^ED^EL^EW^ET^EM"});
    EXPECT_NE(palette.handler, nullptr);
}

TEST_F(StartUpTest, RefusedFirstMenuStopsMenuRegistration)
{
    OpenAddOn();
    host->HandOverFunctionTable();
    // The third argument is the number of calls let through before the refusal; 0 refuses the very
    // first.
    host->faults.Fail(HostOpId::HostMenuRegister, APIERR_BADPARS, 0, 1);
    EXPECT_EQ(host->CallRegisterMenus(), APIERR_BADPARS);
    // A refused call is logged as well, so a count of one means the second menu was not attempted.
    EXPECT_EQ(Calls("HostMenuRegister").size(), 1u);
    EXPECT_TRUE(host->registries.menus.empty());
}

TEST_F(StartUpTest, RefusedSecondMenuIsAnswered)
{
    OpenAddOn();
    host->HandOverFunctionTable();
    // One call passes and the next is refused, so the error comes from the second menu.
    host->faults.Fail(HostOpId::HostMenuRegister, APIERR_GENERAL, 1, 1);
    EXPECT_EQ(host->CallRegisterMenus(), APIERR_GENERAL);
    // The first menu stays registered; a failure on the second does not take it back.
    EXPECT_EQ(host->registries.menus.size(), 1u);
}

TEST_F(StartUpTest, InitializeRegistersThePaletteWithItsReferenceId)
{
    LoadAddOn();
    ASSERT_EQ(host->registries.palettes.size(), 1u);
    const DevHost::PaletteEntry& palette = host->registries.palettes[0];
    EXPECT_EQ(static_cast<UInt32>(palette.referenceId), 0x0FA4862Fu);
    EXPECT_EQ(palette.flags, 0x3F7u);
    EXPECT_EQ(APIGuidToString(palette.guid).ToUtf8(), "108BF235-887D-47B0-93AF-9A68EA5BCD4E");
}

// An operation the host's table lacks answers 0x81060387 and calls nothing.
TEST_F(StartUpTest, OperationMissingFromTheTableAnswersNotOffered)
{
    // Set before the table is handed over, since it is that table which must lack the entry.
    host->OmitOperation(HostOpId::HostPaletteRegister);
    OpenAddOn();
    host->HandOverFunctionTable();
    // Menu registration uses an operation the table still has, so it succeeds and leaves the gap
    // for Initialize to meet.
    ASSERT_EQ(host->CallRegisterMenus(), NoError);
    EXPECT_EQ(host->CallInitialize(), APIERR_NOTOFFERED);
    EXPECT_TRUE(host->registries.palettes.empty());
    EXPECT_TRUE(Calls("HostPaletteRegister").empty());
    EXPECT_TRUE(Calls("HostCommandInstall").empty()) << "no command may be installed after the refusal";
}

// The catalogue is lent to the host for its own view only: a host that will not take it serves
// the add-on all the same.
TEST_F(StartUpTest, RefusedCatalogueReaderChangesNothingInInitialize)
{
    // Scheduled ahead of LoadAddOn, because Initialize runs inside it.
    host->faults.Fail(HostOpId::HostCommandCatalogReaderInstall, APIERR_GENERAL, 0, 1);
    LoadAddOn();
    EXPECT_EQ(host->initializeResult, NoError);
    // Shows that the refusal really took place; otherwise the test could pass without having met
    // it.
    EXPECT_EQ(host->registries.commandCatalogReader, nullptr);
    EXPECT_FALSE(host->registries.CommandOrder().empty());
}

TEST_F(StartUpTest, RefusedMenuHandlerEndsInitialize)
{
    OpenAddOn();
    host->HandOverFunctionTable();
    ASSERT_EQ(host->CallRegisterMenus(), NoError);
    // The first handler is installed and the second refused.
    host->faults.Fail(HostOpId::HostMenuHandlerInstall, APIERR_GENERAL, 1, 1);
    EXPECT_EQ(host->CallInitialize(), APIERR_GENERAL);
    // Palette registration comes after the menu handlers, so Initialize must return before
    // reaching it.
    EXPECT_TRUE(Calls("HostPaletteRegister").empty());
}

TEST_F(StartUpTest, CleanUpThenUnloadLeavesNoNote)
{
    LoadAddOn();
    // Has to come before the unload: the termination note is written when the library goes away
    // without it.
    EXPECT_EQ(host->CallCleanUpAddOn(), NoError);
    host->UnloadAddOn();
    for (const std::string& text : host->logs.DebugTexts(false))
        EXPECT_EQ(text.find("Abnormal add-on termination"), std::string::npos) << text;
}

TEST_F(StartUpTest, UnloadWithoutCleanUpNotesAbnormalTermination)
{
    LoadAddOn();
    // Copied while the library is still open, for use in the expected text after Close.
    const std::string path = host->AddOn()->Path();
    // The menu entries hold handler pointers into the library, which would dangle once it is
    // closed.
    host->registries.Clear();
    host->AddOn()->Close();
    const auto texts = host->logs.DebugTexts(false);
    // Whole texts are compared here, with the quoted path and the line break, whereas the tests
    // for the note's absence search for its opening words.
    const std::string expected = "Abnormal add-on termination (\"" + TestSupport::NativeSpelling(path) + "\")\n";
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << "expected " << expected;
}

TEST_F(StartUpTest, UnloadClosesTheAddOnsResourceModule)
{
    // Counts are compared with this starting value, so modules that were already open do not
    // matter.
    const Int32 before = RSGetOpenModuleCount();
    LoadAddOn();
    // The add-on's own module and the one the host read the identity from.
    EXPECT_EQ(RSGetOpenModuleCount(), before + 2);
    host->UnloadAddOn();
    EXPECT_EQ(RSGetOpenModuleCount(), before);
}

TEST_F(StartUpTest, AddOnCanBeLoadedAgainAfterUnload)
{
    LoadAddOn();
    host->UnloadAddOn();
    host->logs.Calls(true);
    LoadAddOn();
    // Two and not four: the entries of the first load went away with the unload.
    EXPECT_EQ(host->registries.menus.size(), 2u);
    EXPECT_EQ(host->initializeResult, NoError);
}

#ifdef _WIN32
// Reads the names in the library's export table.
std::vector<std::string> DefinedDynamicSymbols(const std::string& path)
{
    // Mapped as an image but not started: no entry point runs, nothing it needs is loaded.
    const std::u16string units = GS::Utf8ToUtf16(path);
    // Copying unit by unit is enough, since wchar_t on Windows holds one UTF-16 unit.
    HMODULE library = LoadLibraryExW(std::wstring(units.begin(), units.end()).c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    std::vector<std::string> names;
    // A library that cannot be mapped gives an empty list, which the comparison in the test then
    // reports.
    if (library == nullptr)
        return names;
    // The module handle is the address of the mapped image, so the relative addresses in its
    // headers are added to it.
    const auto* base = reinterpret_cast<const unsigned char*>(library);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (directory.Size != 0) {
        const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
        // Holds one relative address per exported name; functions exported by number alone do not
        // appear in it.
        const auto* nameTable = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
        for (DWORD i = 0; i < exports->NumberOfNames; ++i)
            names.emplace_back(reinterpret_cast<const char*>(base + nameTable[i]));
    }
    // The names were copied into strings first, because unmapping takes the originals away.
    FreeLibrary(library);
    std::sort(names.begin(), names.end());
    return names;
}
#else
// Reads the names of the symbols the library defines in its dynamic symbol table.
std::vector<std::string> DefinedDynamicSymbols(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Elf64_Ehdr header;
    // Copied out rather than cast, since the bytes in the string need not be aligned for the
    // structure.
    std::memcpy(&header, image.data(), sizeof header);
    // Section headers lie one after another from e_shoff, 64 bytes each, so index 2 starts 128
    // bytes in.
    auto section = [&](std::size_t index) {
        Elf64_Shdr s;
        std::memcpy(&s, image.data() + header.e_shoff + index * sizeof(Elf64_Shdr), sizeof s);
        return s;
    };
    std::vector<std::string> names;
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM)
            continue;
        // For a symbol table, sh_link is the index of the section that holds its names.
        const Elf64_Shdr strings = section(symbols.sh_link);
        // A symbol takes 24 bytes, so a section of 72 bytes is read at offsets 0, 24 and 48; an
        // incomplete entry at the end is ignored.
        for (std::size_t offset = 0; offset + sizeof(Elf64_Sym) <= symbols.sh_size; offset += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, image.data() + symbols.sh_offset + offset, sizeof symbol);
            // Undefined symbols are those the library imports, and the table's first entry has no
            // name.
            if (symbol.st_shndx == SHN_UNDEF || symbol.st_name == 0)
                continue;
            names.emplace_back(image.data() + strings.sh_offset + symbol.st_name);
        }
    }
    // Symbol tables promise no alphabetical order, and the test compares the lists position by
    // position.
    std::sort(names.begin(), names.end());
    return names;
}
#endif

TEST(AddOnLibraryTest, ExportsExactlyTheTwoHandShakeFunctions)
{
    // Must stay in sorted order to match the reader's result. Equality also catches an additional
    // export, not just a missing one.
    const std::vector<std::string> expected = {"GetExportedFuncAddrs", "SetImportedFuncAddrs"};
    EXPECT_EQ(DefinedDynamicSymbols(kAddOnPath), expected);
}

TEST_F(StartUpTest, HostReadsTheIdentityResourceFromTheFile)
{
    // Opening is enough: the identity is there without a function table or any entry point having
    // been called.
    OpenAddOn();
    EXPECT_NE(host->AddOn()->IdentityDeveloper(), 0u);
    EXPECT_NE(host->AddOn()->IdentityLocal(), 0u);
}

}  // namespace
}  // namespace HostTests
