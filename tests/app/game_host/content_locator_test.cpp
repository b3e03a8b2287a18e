// Where the host finds its content: the installed layout first, then content/ beside the binary or
// above it, then (developer builds) the source tree; --content alone when given; and an error that
// names every place looked in.
#include "app/host/content_locator.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/prefs/temp_folder.h"

namespace dq::host {
namespace {

namespace fs = std::filesystem;

// The least that the cases here count as content: a scenes folder holding a scenes.json. Missing
// parent folders are created too, so a case can name a deep path straight after a clean-up.
void makeContent(const fs::path& dir) {
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "scenes.json") << R"({"scenes": ["Smoke"]})";
}

TEST(ContentLocator, LooksInOrderAndStopsAtTheFirstFound) {
  test::TempFolder root;
  const fs::path bin = root / "usr" / "bin";
  fs::create_directories(bin);
  // The installed place is reached from the binary's parent: for usr/bin it is
  // usr/share/deepquad/content.
  const fs::path installed = root / "usr" / "share" / "deepquad" / "content";
  const fs::path beside = bin / "content";
  const fs::path above = root / "usr" / "content";
  const fs::path developer = root / "src" / "content";
  struct Case {
    const char* what;
    std::vector<fs::path> present;
    std::string flag;
    fs::path want;
  };
  // An empty `want` means nothing may be found. In the last case the installed content exists, yet
  // a flag pointing at a missing folder must not fall back to it.
  const Case cases[] = {
      {"installed layout wins", {installed, beside, developer}, "", installed},
      {"beside the binary", {beside, above, developer}, "", beside},
      {"a folder above the binary", {above, developer}, "", above},
      {"the developer fallback last", {developer}, "", developer},
      {"--content wins over everything", {installed, developer}, developer.string(), developer},
      {"--content without content finds nothing", {installed}, (root / "nowhere").string(), fs::path()},
  };
  for (const Case& c : cases) {
    // The cases share one root, so all four places are emptied first; otherwise the installed
    // content of the first case would still win in the second.
    for (auto& d : {installed, beside, above, developer}) fs::remove_all(d);
    for (auto& d : c.present) makeContent(d);
    const ContentSearch s = findContent(c.flag, bin, developer);
    EXPECT_EQ(s.found, c.want) << c.what;
  }
}

TEST(ContentLocator, TheErrorNamesEveryPlaceLookedIn) {
  test::TempFolder root;
  const fs::path bin = root / "opt" / "game" / "bin";
  fs::create_directories(bin);
  const ContentSearch s = findContent("", bin, fs::path());  // a package: no source tree
  EXPECT_TRUE(s.found.empty());
  const std::string e = s.error();
  // One place under share, then content in the binary's folder and in each folder above it that is
  // listed here, ending at the filesystem root. The empty result above therefore needs a machine
  // with no content in those parents.
  for (const fs::path& p : {root / "opt" / "game" / "share" / "deepquad" / "content", bin / "content",
                            root / "opt" / "game" / "content", root / "opt" / "content", fs::path("/content")})
    EXPECT_NE(e.find(p.string()), std::string::npos) << p << " missing from: " << e;
  EXPECT_NE(e.find("--content DIR"), std::string::npos) << e;
}

}  // namespace
}  // namespace dq::host
