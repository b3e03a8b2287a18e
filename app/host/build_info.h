#pragma once
// What this binary is: its version and git revision, and (developer builds only) the source tree's
// content folder it may fall back to.

#include <filesystem>
#include <string>

namespace dq::host {

/// "deepquad 0.1 (git 1a2b3c4d5e)"; "(git unknown)" when built from a tree without git.
std::string versionLine();
/// The source tree's content folder in a developer build (DQ_DEVELOPER_BUILD) run from its own
/// build folder (`exeDir` inside it); empty in a package, and for a copy installed or moved
/// elsewhere, so no installed binary ever reads the source tree.
std::filesystem::path developerContentDir(const std::filesystem::path& exeDir);

}  // namespace dq::host
