/*
 * Builds the version text and decides, by comparing paths as text, whether the source tree's
 * content may be used.
 */
#include "app/host/build_info.h"

#include "dq_version.h"  // generated at build time (cmake/GitRevision.cmake)

namespace dq::host {

std::string versionLine() { return std::string("deepquad ") + DQ_VERSION + " (git " + DQ_GIT_REVISION + ")"; }

std::filesystem::path developerContentDir([[maybe_unused]] const std::filesystem::path& exeDir) {
#ifdef DQ_DEVELOPER_CONTENT_DIR
  const std::filesystem::path build = std::filesystem::path(DQ_DEVELOPER_BUILD_DIR).lexically_normal();
  const auto rel = exeDir.lexically_normal().lexically_relative(build);
  // With build folder /src/build, /src/build/app gives "app" and passes, while /usr/bin gives
  // "../../usr/bin" and is turned down.
  if (!rel.empty() && *rel.begin() != "..") return DQ_DEVELOPER_CONTENT_DIR;
#endif
  return {};
}

}  // namespace dq::host
