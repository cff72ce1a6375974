/*
 * Opens an add-on in stages, each of which can refuse it: read the identity, load the code, find
 * the two exports, fetch the export record, compare versions and check the entry points. When a
 * stage refuses, the unique_ptr destroys the half-opened object, and the destructor releases what
 * was acquired. On success the object keeps the add-on's import function, through which
 * SetImportedFuncAddrs later hands over the host's function table.
 */
#include "loader/AddOnLibrary.hpp"

#include "loader/SharedLibrary.hpp"

#include <cstring>

namespace DevHost {

namespace {

constexpr GSResID kIdentityResId = 32500;

std::string VersionText(UInt32 versionWord, UInt32 hostVersion)
{
    // The major version is the upper 16 bits of the word: 0x001D0000 reads as 29.
    return "Archicad " + std::to_string(versionWord >> 16) + " (host version " + std::to_string(hostVersion) + ")";
}

}  // namespace

std::unique_ptr<AddOnLibrary> AddOnLibrary::Open(const std::string& path, Int32 hostMajorVersion, std::string& error)
{
    std::unique_ptr<AddOnLibrary> library(new AddOnLibrary);
    library->path_ = path;

    // The identity record is read from the file itself, before any of its code runs.
    library->resources_ = RSOpenModuleFromFile(path.c_str());
    std::string identity;
    if (library->resources_ == nullptr ||
        !RSGetResourceData(library->resources_, MakeFourCharCode("MDID"), kIdentityResId, identity) || identity.size() < 12) {
        error = "The add-on " + path + " cannot be read or has no identity resource.";
        return nullptr;
    }
    // Bytes 4 to 11 become the two identity words; the size test above covers this copy.
    std::memcpy(library->identity_, identity.data() + 4, sizeof library->identity_);

    std::string reason;
    library->handle_ = LoadSharedLibrary(path, reason);
    if (library->handle_ == nullptr) {
        error = "The add-on " + path + " cannot be loaded: " + reason;
        return nullptr;
    }
    auto getExported = reinterpret_cast<GetExportedFuncAddrsExport>(FindLibraryExport(library->handle_, kGetExportedFuncAddrsName));
    library->setImported_ =
        reinterpret_cast<SetImportedFuncAddrsExport>(FindLibraryExport(library->handle_, kSetImportedFuncAddrsName));
    if (getExported == nullptr || library->setImported_ == nullptr) {
        error = "The add-on " + path + " does not export GetExportedFuncAddrs and SetImportedFuncAddrs.";
        return nullptr;
    }

    // A pattern, not zeros, so that a record the add-on leaves partly unfilled shows.
    std::memset(&library->record_, 0xA5, sizeof library->record_);
    getExported(&library->record_);
    const AddOnExportRecord& record = library->record_;
    // Both numbers must match exactly, and the entry points are looked at only after that.
    if (record.versionWord != ExportVersionWord(hostMajorVersion) || record.hostVersion != ExportHostVersion(hostMajorVersion)) {
        error = "The add-on " + path + " is built for " + VersionText(record.versionWord, record.hostVersion) +
                ", but this host is " + VersionText(ExportVersionWord(hostMajorVersion), ExportHostVersion(hostMajorVersion)) + ".";
        return nullptr;
    }
    if (record.describeAddOn == nullptr || record.registerMenus == nullptr || record.initialize == nullptr ||
        record.cleanUpAddOn == nullptr) {
        error = "The add-on " + path + " names no entry points in its export record.";
        return nullptr;
    }
    return library;
}

AddOnLibrary::~AddOnLibrary()
{
    // Runs also for a library refused halfway, when handle_ or resources_ can still be null.
    Close();
    RSCloseModule(resources_);
}

GSErrCode AddOnLibrary::SetImportedFuncAddrs(const HostFunction* table) const
{
    // Must not be called after Close, which leaves this pointer leading into the unloaded library.
    return setImported_(table);
}

void AddOnLibrary::Close()
{
    // The test and the reset let Close be called by hand and again by the destructor without
    // unloading twice.
    if (handle_ != nullptr) {
        UnloadSharedLibrary(handle_);
        handle_ = nullptr;
    }
}

}  // namespace DevHost
