// Wires the shell services to this machine (to come: the interpreters).
#include "app/system_setup.hpp"

namespace trevalo {
namespace {

class NullShell final : public Shell {
public:
    Status run(std::string_view) override { return {}; }
    Status change_directory(std::string_view) override { return {}; }
    Result<bool> probe(std::string_view) override { return false; }
    bool file_exists(std::string_view) override { return false; }
};

}  // namespace

std::unique_ptr<Shell> make_system_shell(Console& /*console*/) { return std::make_unique<NullShell>(); }

}  // namespace trevalo
