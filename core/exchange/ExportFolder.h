#pragma once
// Where the exporters put their files: a folder in which files are made by
// name. The shell implements it over the framework's folders and files;
// StdExportFolder does it over the file system directly.

#include <memory>
#include <string>

#include "core/model/OByteStream.h"

namespace Tavolin {

// One file opened for writing from its first byte, its old content gone.
class ExportFile {
public:
    virtual ~ExportFile();
    // The stream stays valid until Close or destruction.
    virtual OByteStream& Stream() = 0;
    // The name as the platform shows it.
    virtual std::string DisplayName() const = 0;
    // Completes the file; a failure to do so is thrown. Destroying a file
    // that was not closed leaves it unfinished and throws nothing; a folder
    // that writes through temporary files then keeps an earlier file of that
    // name whole.
    virtual void Close() = 0;
};

class ExportFolder {
public:
    virtual ~ExportFolder();
    // A file of that name written from its first byte; it replaces the whole
    // content of an existing file of that name once closed, or, in a folder
    // that writes through temporary files, once the folder commits. Failures
    // are thrown.
    virtual std::unique_ptr<ExportFile> CreateFile(std::string const& name) = 0;
    // The files closed so far take their names together: all of them, or, when
    // that fails (thrown), none, every earlier file left as it was. A writer
    // commits once every file of its export is complete; a folder destroyed
    // before that leaves the earlier files untouched.
    virtual void Commit() = 0;
};

} // namespace Tavolin
