// The system's file copy against the copier contract.
#include "platform/file_copy.hpp"

#include "support/file_copier_contract.hpp"

namespace trevalo::testing {

INSTANTIATE_TYPED_TEST_SUITE_P(System, FileCopierContract, SystemFileCopier);

}  // namespace trevalo::testing
