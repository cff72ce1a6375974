#pragma once

// One add-on library opened by the host: its file, its resources (read from the file without
// loading it), its exports and its export record.

#include "ExportRecord.hpp"
#include "FunctionTable.hpp"
#include "RS/Resources.hpp"

#include <memory>
#include <string>

namespace DevHost {

class AddOnLibrary {
public:
    // Opens the library and asks for its export record; refuses a library built for another
    // host version, naming both versions.
    static std::unique_ptr<AddOnLibrary> Open(const std::string& path, Int32 hostMajorVersion, std::string& error);
    ~AddOnLibrary();
    AddOnLibrary(const AddOnLibrary&) = delete;
    AddOnLibrary& operator=(const AddOnLibrary&) = delete;

    const std::string& Path() const { return path_; }
    const AddOnExportRecord& Record() const { return record_; }
    GSResModule Resources() const { return resources_; }
    UInt32 IdentityDeveloper() const { return identity_[0]; }
    UInt32 IdentityLocal() const { return identity_[1]; }

    GSErrCode SetImportedFuncAddrs(const HostFunction* table) const;
    // Unloads the library; its code must not be reached afterwards.
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }

private:
    AddOnLibrary() = default;

    std::string path_;
    void* handle_ = nullptr;
    GSResModule resources_ = nullptr;
    UInt32 identity_[2] = {0, 0};
    AddOnExportRecord record_{};
    SetImportedFuncAddrsExport setImported_ = nullptr;
};

}  // namespace DevHost
