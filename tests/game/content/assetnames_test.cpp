// Every asset name that the game's scripts, its data files and its program spell out resolves
// to a file of the asset tree the way the engine finds files: case folded, relative to assets/,
// options after '?' ignored, a name without extension tried with the standard ones (a picture
// as .png or .jpg). Names built while the game runs are checked by their fixed part: a Lua
// string followed by "..", the stem a C++ literal hands to Numbered() or to "+", a format
// with %d, a folder ending in '/'. And every string-table key the scripts look up is in
// strings.xml.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/foundation/stringtable.h"
#include "core/platform/file.h"
#include "support/test_support.h"

namespace {
namespace fs = std::filesystem;
using kxtest::Std;

const fs::path kAssets = fs::path(KX_SOURCE_DIR) / "assets";

// A string literal found in a source file.
struct Literal {
    std::string text, where;
    bool stem = false;    // only the start of a name that is completed at run time
    std::string folder;   // a bare file name is also looked for here (a particle effect's textures)
    bool program = false; // named by the program, which puts bare file names after folders it reads

    Literal(std::string t, std::string w, bool s = false, std::string f = {}, bool p = false)
        : text(std::move(t)), where(std::move(w)), stem(s), folder(std::move(f)), program(p) {}
};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The literals of a Lua or C++ source, comments skipped. A literal is a stem when the code
// goes on with it: ".." in Lua, "+" in C++, or when C++ hands it to Numbered().
std::vector<Literal> SourceLiterals(const fs::path& file, bool lua) {
    const std::string s = ReadAll(file);
    const std::string rel = fs::relative(file, KX_SOURCE_DIR).string();
    std::vector<Literal> out;
    int line = 1;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\n') ++line;
        const bool lineComment = lua ? s.compare(i, 2, "--") == 0 : s.compare(i, 2, "//") == 0;
        if (lua && s.compare(i, 4, "--[[") == 0) {
            size_t end = s.find("]]", i);
            for (; i < s.size() && i != end; ++i) line += s[i] == '\n';
            ++i;
        } else if (!lua && s.compare(i, 2, "/*") == 0) {
            size_t end = s.find("*/", i);
            for (; i < s.size() && i != end; ++i) line += s[i] == '\n';
            ++i;
        } else if (lineComment || (!lua && c == '#' && (i == 0 || s[i - 1] == '\n'))) {
            while (i + 1 < s.size() && s[i + 1] != '\n') ++i;
        } else if (c == '"' || (lua && c == '\'')) {
            std::string text;
            size_t j = i + 1;
            for (; j < s.size() && s[j] != c && s[j] != '\n'; ++j) {
                if (s[j] == '\\' && j + 1 < s.size()) ++j;
                text += s[j];
            }
            size_t after = s.find_first_not_of(" \t", j + 1);
            bool stem = after != std::string::npos &&
                        (lua ? s.compare(after, 2, "..") == 0 : s[after] == '+' && s.compare(after, 2, "++") != 0);
            if (!lua && i >= 9 && s.compare(i - 9, 9, "Numbered(") == 0) stem = true;
            std::string folder;
            if (lua && i >= 11 && s.compare(i - 11, 11, "SetTexture(") == 0)
                folder = Lower(fs::relative(file.parent_path(), kAssets).string()) + "/";
            out.emplace_back(text, rel + ":" + std::to_string(line), stem, folder, !lua);
            i = j;
        }
    }
    return out;
}

// The texts and attribute values of a data file.
std::vector<Literal> XmlLiterals(const fs::path& file) {
    const std::string s = ReadAll(file);
    const std::string rel = fs::relative(file, KX_SOURCE_DIR).string();
    std::vector<Literal> out;
    static const std::regex value(R"(>([^<>]+)<|=\s*"([^"]*)\")");
    int line = 1;
    auto counted = s.begin();
    for (auto it = std::sregex_iterator(s.begin(), s.end(), value); it != std::sregex_iterator(); ++it) {
        std::string text = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
        auto at = s.begin() + it->position();
        line += static_cast<int>(std::count(counted, at, '\n'));
        counted = at;
        size_t first = text.find_first_not_of(" \t\r\n"), last = text.find_last_not_of(" \t\r\n");
        if (first == std::string::npos) continue;
        out.emplace_back(text.substr(first, last - first + 1), rel + ":" + std::to_string(line));
    }
    return out;
}

std::vector<fs::path> Files(const fs::path& top, std::initializer_list<const char*> extensions) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::recursive_directory_iterator(top))
        for (const char* extension : extensions)
            if (entry.is_regular_file() && entry.path().extension() == extension) out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

class AssetNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove(sandbox.Root() / "assets");
        fs::create_directory_symlink(kAssets, sandbox.Root() / "assets");
        TFile::ScanForResources();
        for (const auto& entry : fs::directory_iterator(kAssets)) mTop.insert(Lower(entry.path().filename().string()));
    }
    void TearDown() override { TFile::ShutDownFileSystem(); }

    // A literal that names an asset: no blanks, and either below one of the asset tree's
    // top folders or a file name with an asset's extension.
    bool LooksLikeAsset(const std::string& text) const {
        if (text.empty() || text[0] == '.' || text.find_first_of(" \t\n:<>*") != std::string::npos) return false;
        size_t slash = text.find('/');
        if (slash != std::string::npos) return mTop.count(Lower(text.substr(0, slash))) > 0;
        for (const char* e : {".lua", ".xml", ".png", ".jpg", ".ogg", ".mvec", ".txt", ".swf", ".anm"})
            if (EndsWith(Lower(text), e)) return true;
        return false;
    }

    static bool AnyKey(const std::function<bool(const std::string&)>& match) {
        for (const auto& [key, location] : TFile::mResourceMap)
            if (match(Std(key))) return true;
        return false;
    }

    // Whether the engine finds a file for the name.
    static bool Resolves(const Literal& name) {
        std::string key = Lower(name.text.substr(0, name.text.find('?')));
        if (key.find('%') != std::string::npos) {
            std::string pattern;
            for (size_t i = 0; i < key.size(); ++i) {
                if (key[i] == '%') {
                    size_t end = key.find_first_of("ds", i);
                    pattern += key[end] == 'd' ? "[0-9]+" : ".+";
                    i = end;
                } else {
                    pattern += std::string(strchr(".[]()+*?^$\\|{}", key[i]) ? "\\" : "") + key[i];
                }
            }
            std::regex re(pattern);
            return AnyKey([&](const std::string& k) { return std::regex_match(k, re); });
        }
        if (name.stem || EndsWith(key, "/"))
            return AnyKey([&](const std::string& k) { return k.size() > key.size() && k.compare(0, key.size(), key) == 0; });
        if (TFile::Exists(key.c_str()) || (!name.folder.empty() && TFile::Exists((name.folder + key).c_str())))
            return true;
        // The asset map's extensions, in its order; pictures are tried as .png, then .jpg.
        for (const char* e : {".xml", ".anm", ".jpg", ".png", ".ogg", ".mesh", ".lua"})
            if (TFile::Exists((key + e).c_str())) return true;
        if (name.program && key.find('/') == std::string::npos)
            return AnyKey([&](const std::string& k) { return EndsWith(k, "/" + key); });
        return false;
    }

    kxtest::FileSandbox sandbox;
    std::set<std::string> mTop;
};

TEST_F(AssetNamesTest, EveryNameInTheScriptsDataAndProgramResolves) {
    std::vector<Literal> names;
    int scripts = 0, data = 0, sources = 0;
    auto add = [&names](std::vector<Literal> found) { names.insert(names.end(), found.begin(), found.end()); };
    for (const fs::path& f : Files(kAssets, {".lua"})) add(SourceLiterals(f, true)), ++scripts;
    for (const fs::path& f : Files(kAssets, {".xml"})) add(XmlLiterals(f)), ++data;
    for (const fs::path& f : Files(fs::path(KX_SOURCE_DIR) / "game", {".cpp", ".h"})) add(SourceLiterals(f, false)), ++sources;
    ASSERT_GT(scripts, 30);
    ASSERT_GT(data, 15);
    ASSERT_GT(sources, 50);

    int checked = 0;
    for (const Literal& name : names) {
        if (!LooksLikeAsset(name.text)) continue;
        ++checked;
        EXPECT_TRUE(Resolves(name)) << name.where << ": \"" << name.text << "\"" << (name.stem ? " (stem)" : "")
                                    << " names no file of assets/";
    }
    // The six rooms alone name several hundred pictures.
    EXPECT_GT(checked, 500);
}

TEST_F(AssetNamesTest, ResolvesTheWaysTheEngineDoesAndNoOther) {
    const std::pair<Literal, bool> cases[] = {
        {{"HiddenObject/UI/Button/button_normal", "picture without extension"}, true},
        {{"hiddenobject/ui/BUTTON/button_normal.png", "case folded"}, true},
        {{"HiddenObject/Audio/sfx/sfx_typing_%02d.ogg?group=1000", "format with options"}, true},
        {{"HiddenObject/Story/Opening/", "folder"}, true},
        {{"Mastermind/Image/color0", "stem", true}, true},
        {{"Mastermind/Image/color0", "not a stem"}, false},
        {{"HiddenObject/UI/Button/button_normal.jpg", "wrong extension"}, false},
        {{"HiddenObject/Story/Nowhere/", "missing folder"}, false},
        {{"Mastermind/Image/colour%d", "format of nothing"}, false},
        {{"spark.png", "beside the effect", false, "particleeffectslibrary/"}, true},
        {{"spark.png", "at the top"}, false},
        {{"story.xml", "after a folder", false, "", true}, true},
        {{"nostory.xml", "after no folder", false, "", true}, false},
    };
    for (const auto& [name, found] : cases) EXPECT_EQ(Resolves(name), found) << name.where << ": " << name.text;
    EXPECT_TRUE(LooksLikeAsset("settings.xml"));
    EXPECT_TRUE(LooksLikeAsset("Simon/UI/dialog"));
    for (const char* text : {"core/window/window.h", "https://fernhollow.example.org/", "user:players.xml", "a/b c", "N/A"})
        EXPECT_FALSE(LooksLikeAsset(text)) << text;
}

TEST_F(AssetNamesTest, EveryStringKeyTheScriptsLookUpIsInTheStringTable) {
    TStringTable strings;
    ASSERT_TRUE(strings.MergeStringTable("strings.xml"));
    // Str(key, fallback), GetString(key), MiniGameText(key, fallback) and the label = key of a
    // window (a label starting with '#' is shown as written).
    static const std::regex lookup(R"re(\b(?:Str|GetString|MiniGameText)\(\s*"([^"]+)"|\blabel\s*=\s*"([^"#][^"]*)")re");
    int keys = 0;
    for (const fs::path& f : Files(kAssets, {".lua"})) {
        const std::string s = ReadAll(f);
        for (auto it = std::sregex_iterator(s.begin(), s.end(), lookup); it != std::sregex_iterator(); ++it) {
            std::string key = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
            ++keys;
            EXPECT_NE(Std(strings.GetString(key.c_str())), "#####")
                << fs::relative(f, kAssets).string() << " asks for \"" << key << "\", which strings.xml lacks";
        }
    }
    EXPECT_GT(keys, 50);
}

}  // namespace
