// Reading the shipped content in the content tests: the asset folder mapped as the game maps
// it, the game flow, and XML children.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/foundation/xmlnode.h"
#include "core/platform/file.h"
#include "support/test_support.h"

namespace kxcontent {
namespace fs = std::filesystem;

inline std::string Text(TXmlNode* node, const char* child) { return node ? kxtest::Std(node->GetChildContent(child)) : std::string(); }

// Every child element of node, with its name.
inline std::vector<std::pair<std::string, TXmlNode*>> Children(TXmlNode* node) {
    std::vector<std::pair<std::string, TXmlNode*>> out;
    if (!node) return out;
    str name;
    TXmlNode* child = nullptr;
    node->ResetChildren();
    while (node->GetNextChild(&name, &child)) out.emplace_back(kxtest::Std(name), child);
    return out;
}

// The repository's asset folder mapped as the game maps it, in a sandbox of its own.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove(sandbox.Root() / "assets");
        fs::create_directory_symlink(fs::path(KX_SOURCE_DIR) / "assets", sandbox.Root() / "assets");
        TFile::ScanForResources();
    }

    static bool BinariesPresent() { return TFile::Exists("HiddenObject/UI/Background/MainFrame.png"); }

    // Parses a data file that must exist and hold the named top element.
    TXmlNode* Top(TXmlNode& doc, const char* file, const char* top) {
        EXPECT_TRUE(TFile::Exists(file)) << file;
        doc.ParseFile(file);
        TXmlNode* node = doc.GetChild(top);
        EXPECT_NE(node, nullptr) << file << " has no <" << top << ">";
        return node;
    }

    kxtest::FileSandbox sandbox;
};

struct FlowScreen {
    std::string script, info;
};

inline std::vector<FlowScreen> ReadFlow() {
    TXmlNode doc;
    doc.ParseFile("gameflow.xml");
    std::vector<FlowScreen> flow;
    for (auto& [name, screen] : Children(doc.GetChild("GameFlow")))
        if (name == "Screen") flow.push_back({Text(screen, "Script"), Text(screen, "Information")});
    return flow;
}

}  // namespace kxcontent
