// The texts of the restore's report and of the count of originals kept.
#include "app/originals_report.hpp"

namespace trevalo {
namespace {

// Any directory other than Game is described as the data directory.
std::string located(const RestoredName& file) {
    return file.name + (file.directory == KeptDirectory::Game ? " in the game directory"
                                                              : " in the data directory");
}

}  // namespace

// Without a manifest the report is one line and the counts are skipped. Otherwise, for example, 2
// put back and 1 removed gives "Originals put back: 2. Files the runs added, removed: 1." It then
// has one line per changed or failed file, and the closing note only when something was not
// restored.
std::string restore_report_text(const RestoreReport& report) {
    if (!report.anything_kept) {
        return "No originals are kept here (no ORIGINAL\\MANIFEST.TXT): nothing to restore.\n";
    }
    std::string text = "Originals put back: " + std::to_string(report.originals_restored) +
                       ". Files the runs added, removed: " + std::to_string(report.added_removed) +
                       ".\n";
    for (const RestoredName& file : report.changed_since) {
        text += "Left alone, changed since trevalo left it: " + located(file) + "\n";
    }
    for (const RestoredName& file : report.failed) {
        text += "Not restored, " + file.reason + ": " + located(file) + "\n";
    }
    if (!report.all_restored()) {
        text += "Their originals stay in ORIGINAL\\; everything else is as it was.\n";
    }
    return text;
}

ExitStatus restore_exit_status(const RestoreReport& report) {
    return report.all_restored() ? ExitStatus::Success : ExitStatus::Refused;
}

// No count means the manifest could not be read, which is a warning rather than a failure. A count
// of 1 reads "1 original", and any other count, 0 included, reads "originals".
CheckItem kept_originals_item(std::optional<int> count) {
    if (!count) {
        return {.mark = CheckMark::Warning,
                .subject = "ORIGINAL\\MANIFEST.TXT",
                .finding = "cannot be read; trevalo --restore needs it to put the originals back"};
    }
    return {.mark = CheckMark::Ok,
            .subject = "ORIGINAL\\",
            .finding = std::to_string(*count) + (*count == 1 ? " original" : " originals") +
                       " of the game and data directories kept; trevalo --restore puts them back"};
}

}  // namespace trevalo
