#include "app/host/build_info.h"

#include "dq_version.h"  // generated at build time (cmake/GitRevision.cmake)

namespace dq::host {

std::string versionLine() { return std::string("deepquad ") + DQ_VERSION + " (git " + DQ_GIT_REVISION + ")"; }

std::filesystem::path developerContentDir() {
#ifdef DQ_DEVELOPER_CONTENT_DIR
  return DQ_DEVELOPER_CONTENT_DIR;
#else
  return {};
#endif
}

}  // namespace dq::host
