// The core's folders form layers: every include points downward (common and params at the bottom,
// the drivers above them, the driver manager above those, the exchange on top). A folder that
// includes one which, directly or not, includes it back is a cycle this test names with a file.
// The window's folders stand in a fixed order, the main window on top and the controls at the
// bottom, and each includes only those below it.
// Every project include is written from src/ with its layer ("core/schedule/Schedule.h"), so a
// folder name that core and gui share is never ambiguous, and no layer includes one above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TIncludeGraph {
  std::map<std::string, std::set<std::string>> Edges;
  std::map<std::pair<std::string, std::string>, std::string> Example;  // a file that makes the edge
};

TIncludeGraph ReadCoreIncludes(const fs::path& core) {
  TIncludeGraph graph;
  const std::regex include(R"re(#include\s+"core/([A-Za-z_]+)/)re");
  for (const auto& folder : fs::directory_iterator(core)) {
    if (!folder.is_directory()) continue;
    const std::string from = folder.path().filename().string();
    graph.Edges[from];
    for (const auto& file : fs::recursive_directory_iterator(folder.path())) {
      if (!file.is_regular_file()) continue;
      std::ifstream in(file.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string body = text.str();
      for (std::sregex_iterator m(body.begin(), body.end(), include), end; m != end; ++m) {
        const std::string to = (*m)[1];
        if (to == from || !fs::is_directory(core / to)) continue;
        graph.Edges[from].insert(to);
        graph.Example.emplace(std::make_pair(from, to), fs::relative(file.path(), core).string());
      }
    }
  }
  return graph;
}

// The first cycle found by a depth-first walk, as the folders along it; empty when there is none.
std::vector<std::string> FindCycle(const TIncludeGraph& graph) {
  std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
  std::vector<std::string> path, cycle;
  std::function<bool(const std::string&)> visit = [&](const std::string& v) {
    state[v] = 1;
    path.push_back(v);
    for (const std::string& w : graph.Edges.at(v)) {
      if (state[w] == 1) {
        auto it = std::find(path.begin(), path.end(), w);
        cycle.assign(it, path.end());
        cycle.push_back(w);
        return true;
      }
      if (state[w] == 0 && visit(w)) return true;
    }
    path.pop_back();
    state[v] = 2;
    return false;
  };
  for (const auto& [v, _] : graph.Edges)
    if (state[v] == 0 && visit(v)) break;
  return cycle;
}

}  // namespace

TEST(IncludeLayering, CoreFoldersIncludeOnlyDownward) {
  const fs::path core = fs::path(KONFIG_TEST_DATA_DIR) / ".." / ".." / "src" / "core";
  ASSERT_TRUE(fs::is_directory(core)) << core;
  const TIncludeGraph graph = ReadCoreIncludes(core);
  ASSERT_GT(graph.Edges.size(), 10u);
  const std::vector<std::string> cycle = FindCycle(graph);
  std::string shown;
  for (size_t i = 0; i + 1 < cycle.size(); ++i)
    shown += cycle[i] + " -> " + cycle[i + 1] + " (" + graph.Example.at({cycle[i], cycle[i + 1]}) + ")\n";
  EXPECT_TRUE(cycle.empty()) << "include cycle between core folders:\n" << shown;
}

namespace {

// The layers each layer of src/ may include: the core only itself; the window, the CLI and the
// stand-in meter the core; the executables and tools what they are built from.
const std::map<std::string, std::set<std::string>> kAllowedLayers = {
    {"core", {"core"}},
    {"gui", {"core", "gui"}},
    {"cli", {"core", "cli"}},
    {"sim", {"core", "sim"}},
    {"app", {"core", "gui", "app"}},
    {"screenshots", {"core", "gui", "sim", "screenshots"}},  // pictures the window talking to the
                                                             // stand-in meter
};

}  // namespace

TEST(IncludeLayering, EveryIncludeNamesItsLayerFromSrc) {
  const fs::path src = fs::path(KONFIG_TEST_DATA_DIR) / ".." / ".." / "src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  const std::regex include(R"re(#include\s+"([^"]+)")re");
  std::string faults;
  for (const auto& file : fs::recursive_directory_iterator(src)) {
    const std::string ext = file.path().extension().string();
    if (!file.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    const fs::path relative = fs::relative(file.path(), src);
    const std::string layer = relative.begin()->string();
    std::ifstream in(file.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string body = text.str();
    for (std::sregex_iterator m(body.begin(), body.end(), include), end; m != end; ++m) {
      const std::string name = (*m)[1];
      if (name.ends_with(".moc")) continue;
      const std::string to = name.substr(0, name.find('/'));
      if (name.find('/') == std::string::npos || !fs::is_regular_file(src / name))
        faults += relative.string() + ": \"" + name + "\" is not a path from src/\n";
      else if (kAllowedLayers.count(layer) && !kAllowedLayers.at(layer).count(to))
        faults += relative.string() + ": " + layer + " includes " + name + "\n";
    }
  }
  EXPECT_TRUE(faults.empty()) << faults;
}

namespace {

// The window's folders from the top down: the main window and its flows; the section catalogue with
// the configuration pages by tab; the pages of their own chapters; the section framework; the
// selection editors; the displayer bindings; the small services every page uses; the controls. A
// folder includes only its own files and folders further down; a folder of sections/ is a part of
// sections. A new folder takes its place here.
const std::vector<std::set<std::string>> kGuiLayers = {
    {"shell"},      {"sections"},  {"iec", "schedule", "connections", "worklog"},
    {"sectionkit"}, {"selection"}, {"binding"},
    {"services"},   {"ix"},
};

int GuiLayerOf(const std::string& folder) {
  for (size_t i = 0; i < kGuiLayers.size(); ++i)
    if (kGuiLayers[i].count(folder)) return static_cast<int>(i);
  return -1;
}

}  // namespace

TEST(IncludeLayering, GuiFoldersIncludeOnlyDownward) {
  const fs::path gui = fs::path(KONFIG_TEST_DATA_DIR) / ".." / ".." / "src" / "gui";
  ASSERT_TRUE(fs::is_directory(gui)) << gui;
  const std::regex include(R"re(#include\s+"(gui/([A-Za-z_]+)/[^"]*)")re");
  std::string faults;
  for (const auto& layer : kGuiLayers)
    for (const std::string& folder : layer) EXPECT_TRUE(fs::is_directory(gui / folder)) << folder;
  for (const auto& folder : fs::directory_iterator(gui)) {
    if (!folder.is_directory()) continue;
    const std::string from = folder.path().filename().string();
    const int fromLayer = GuiLayerOf(from);
    if (fromLayer < 0) {
      faults += "src/gui/" + from + " stands in no layer\n";
      continue;
    }
    for (const auto& file : fs::recursive_directory_iterator(folder.path())) {
      if (!file.is_regular_file()) continue;
      std::ifstream in(file.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string body = text.str();
      for (std::sregex_iterator m(body.begin(), body.end(), include), end; m != end; ++m) {
        const std::string to = (*m)[2];
        if (to != from && GuiLayerOf(to) <= fromLayer)
          faults += fs::relative(file.path(), gui).string() + " includes " + (*m)[1].str() + "\n";
      }
    }
  }
  EXPECT_TRUE(faults.empty()) << "includes that do not point down the window's layers:\n" << faults;
}
