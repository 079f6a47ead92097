// The replacement of the game's program that never loses it.
#include "launch/file_replacement.hpp"

#include "dosname/dos_path.hpp"

namespace fs = std::filesystem;

namespace trevalo {

bool holds_copy(const fs::path& folder, const FileReplacement& replacement) {
    const auto source = resolve_dos_path(folder, replacement.source);
    const auto target = find_in_folder(folder, replacement.target);
    if (!source || !target || !is_file(*target)) {
        return false;
    }
    const std::optional<std::uintmax_t> source_size = size_of(*source);
    return source_size && source_size == size_of(*target);
}

std::string replacement_refusal(const FileReplacement& replacement, std::string_view reason) {
    std::string report(replacement.source);
    report += " could not be put in place as ";
    report += replacement.target;
    report += " (";
    report += reason;
    report += "); ";
    report += replacement.target;
    report += " was left as it was and the game was not started";
    return report;
}

// The old target is renamed aside before either line runs, because the delete line would otherwise
// destroy the only copy; if the copy then fails or is cut short, the kept file is the one put
// back.
Status replace_keeping_old_aside(const fs::path& folder, const FileReplacement& replacement,
                                 const LineRunner& run_line) {
    const auto old_file = find_in_folder(folder, replacement.target);
    const fs::path kept =
        folder / (std::string(replacement.target) + std::string(kept_aside_suffix));
    std::error_code error;
    // Nothing is kept aside when the target is absent, so a failure afterwards removes whatever
    // partial file appeared instead of restoring one.
    const bool kept_aside = old_file && fs::exists(*old_file, error);
    if (kept_aside) {
        // A failed rename refuses before any line runs, so the target stays exactly as it was.
        fs::rename(*old_file, kept, error);
        if (error) {
            return Stop::refused(
                replacement_refusal(replacement, "it could not be kept aside: " + error.message()));
        }
    }
    Status status = run_line(replacement.delete_line);
    // With the target already renamed away, the delete line usually finds nothing and reports
    // LineFailed, so the copy still runs; any other stop skips the copy and goes to the restore
    // below.
    if (status.ok() || status.stop().kind == StopKind::LineFailed) {
        status = run_line(replacement.copy_line);  // the delete found nothing to delete: no failure
    }
    // The kept file is dropped only after the copy has been checked with holds_copy, so a copy
    // that reports success but arrived short still leads to a restore.
    if (status.ok() && holds_copy(folder, replacement)) {
        fs::remove(kept, error);
        return {};
    }
    // Put the old file back over whatever part of the new one arrived.
    const auto partial = find_in_folder(folder, replacement.target);
    // The target may be found under a different letter case; the restore reuses that name so no
    // second file appears beside it.
    const fs::path restored = partial ? *partial : folder / replacement.target;
    // This clears any earlier error so that only a failure of the restore below is added to the
    // reason.
    error.clear();
    if (kept_aside) {
        fs::rename(kept, restored, error);
    } else if (partial) {
        fs::remove(*partial, error);
    }
    // A fatal stop is returned as it is, and only after the old file has been put back.
    if (!status.ok() && status.stop().kind == StopKind::Fatal) {
        return status;
    }
    // For example, lines that succeed but leave a short copy give "the copy did not arrive whole",
    // and a failed restore appends its own message.
    std::string reason = status.ok() ? "the copy did not arrive whole" : status.stop().detail;
    if (error) {
        reason += "; putting the old one back failed too: " + error.message();
    }
    return Stop::refused(replacement_refusal(replacement, reason));
}

}  // namespace trevalo
