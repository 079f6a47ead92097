// The portable atomic copy against the copier contract.
#include "originals/file_copier.hpp"

#include "support/file_copier_contract.hpp"

namespace trevalo::testing {

INSTANTIATE_TYPED_TEST_SUITE_P(Portable, FileCopierContract, PortableFileCopier);

}  // namespace trevalo::testing
