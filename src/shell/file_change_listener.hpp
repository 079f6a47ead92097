// What the built-in interpreter tells about each file it is about to change, so that a dry run can
// say what each command line did.
#pragma once

#include <filesystem>

namespace trevalo {

class FileChangeListener {
public:
    virtual ~FileChangeListener() = default;

    // Each is called just before the change, with the files as the interpreter found them.
    virtual void copying(const std::filesystem::path& source,
                         const std::filesystem::path& target) = 0;
    virtual void removing(const std::filesystem::path& file) = 0;
    virtual void renaming(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Just after the change announced last: whether it took effect.
    virtual void changed(bool done) = 0;
};

}  // namespace trevalo
