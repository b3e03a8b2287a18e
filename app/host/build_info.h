#pragma once
// What this binary is: its version and git revision, and (developer builds only) the source tree's
// content folder it may fall back to.

#include <filesystem>
#include <string>

namespace dq::host {

/// "deepquad 0.1 (git 1a2b3c4d5e)"; "(git unknown)" when built from a tree without git.
std::string versionLine();
/// The source tree's content folder in a developer build (DQ_DEVELOPER_BUILD); empty in a package.
std::filesystem::path developerContentDir();

}  // namespace dq::host
