// What `trevalo --restore` and `trevalo --check` say about the originals kept.
#pragma once

#include <optional>
#include <string>

#include "app/installation_check.hpp"
#include "originals/originals_restore.hpp"

namespace trevalo {

// The restore's report, one line each: counts, then every file left alone or not restored.
std::string restore_report_text(const RestoreReport& report);
// 0 when everything was restored (or nothing had been kept), 3 otherwise.
ExitStatus restore_exit_status(const RestoreReport& report);
// The installation check's line on the originals kept in a data directory; a count of none: the
// manifest could not be read.
CheckItem kept_originals_item(std::optional<int> count);

}  // namespace trevalo
