// The folders and modules of the library are layers, written in order in its README: a module
// includes only modules of its own layer or of an earlier one.

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const fs::path kLibrary = QUORVANE_APPLICATION_DIR;

std::string read(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The README's list under "## Layers": each item "N. `name` — ...", in order.
std::vector<std::string> layers() {
    std::istringstream readme(read(kLibrary / "README.md"));
    std::vector<std::string> names;
    bool in_list = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.starts_with("## ")) in_list = line == "## Layers";
        if (!in_list || line.empty() || line[0] < '0' || line[0] > '9') continue;
        auto open = line.find('`');
        auto close = line.find('`', open + 1);
        if (open != std::string::npos && close != std::string::npos) names.push_back(line.substr(open + 1, close - open - 1));
    }
    return names;
}

/// The layer of a module ("random/source", "tournament"): the longest listed name that is the
/// module or one of its folders.
std::optional<std::size_t> layer_of(const std::vector<std::string>& names, std::string_view module) {
    std::optional<std::size_t> found;
    std::size_t matched = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        bool covers = module == name || (module.starts_with(name) && module[name.size()] == '/');
        if (covers && name.size() > matched) {
            found = i;
            matched = name.size();
        }
    }
    return found;
}

/// Every source file of the library by its module name.
std::map<fs::path, std::string> modules() {
    std::map<fs::path, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(kLibrary)) {
        const fs::path& path = entry.path();
        if (path.extension() != ".hpp" && path.extension() != ".cpp") continue;
        found.emplace(path, fs::relative(path, kLibrary).replace_extension().generic_string());
    }
    return found;
}

TEST(Layers, TheReadmeListsThem) { EXPECT_GE(layers().size(), 2u); }

TEST(Layers, EveryModuleHasALayer) {
    const std::vector<std::string> names = layers();
    for (const auto& [path, module] : modules()) EXPECT_TRUE(layer_of(names, module)) << module << " is in no layer";
}

TEST(Layers, IncludesGoOnlyDownward) {
    const std::vector<std::string> names = layers();
    const std::string_view prefix = "#include \"quorvane_application/";
    for (const auto& [path, module] : modules()) {
        std::optional<std::size_t> own = layer_of(names, module);
        if (!own) continue;  // reported above
        std::istringstream source(read(path));
        for (std::string line; std::getline(source, line);) {
            if (!line.starts_with(prefix)) continue;
            std::string included = line.substr(prefix.size(), line.find('"', prefix.size()) - prefix.size());
            included = fs::path(included).replace_extension().generic_string();
            std::optional<std::size_t> theirs = layer_of(names, included);
            ASSERT_TRUE(theirs) << module << " includes " << included << ", which is in no layer";
            EXPECT_LE(*theirs, *own) << module << " (" << names[*own] << ") includes " << included << " ("
                                     << names[*theirs] << "), a later layer";
        }
    }
}

}  // namespace
